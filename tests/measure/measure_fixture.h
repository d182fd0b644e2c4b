#pragma once
// The measurement operations against the simulated line under a virtual clock: a test
// names the working boxes, scripts the operator's answers and reads back what was sent,
// shown and stored.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <initializer_list>

#include "link/serial_link.h"
#include "link/virtual_clock.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/sample_request.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"
#include "sim/box_line.h"
#include "sim/recording_panel.h"
#include "sim/simulated_transport.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zt {

// A timed run of count passes, interval seconds apart, one reading each, described "加载".
inline SampleRequest TimedRequest(int count, int interval = 1) {
    SampleRequest r;
    r.timed = true;
    r.description = QStringLiteral("加载");
    r.plan.description = r.description;
    r.plan.intervalSeconds = interval;
    r.plan.count = count;
    return r;
}

// Marks the boxes working and balanced, as a search that found them would have left them.
inline void MarkWorking(AppContext& ctx, const QList<int>& boxes) {
    ctx.BoxMask = 0;
    for (const int jh : boxes) {
        BoxParams& b = ctx.BoxTable[static_cast<size_t>(jh)];
        b.Status = 1;
        b.BoxNo = static_cast<int16_t>(jh);
        b.Unbalanced.fill(0);
        ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
}

// The recorder of the link's tests, extended by the events of the measurement operations:
// what the window would show of each.
class MeasurePanel : public RecordingPanel {
  public:
    QStringList captions;
    QList<QList<QStringList>> balanceStates;
    std::vector<PassReport> passes;
    std::vector<PassShown> shownPasses;
    std::vector<BalanceShown> balances;
    int valueShows = 0;
    int curvePoints = 0;
    int curveDraws = 0;
    int reactivations = 0;
    bool stopButtonShown = false;
    bool timedParametersEnabled = true;
    QStringList countTexts;
    QStringList averageTexts;
    int averageFocus = 0;

    void PassOnShow(const PassShown& pass) override {
        calls << QStringLiteral("PassOnShow(%1)").arg(pass.sampleNo);
        shownPasses.push_back(pass);
        ShowValues(pass.caption);
        // A window showing its curve window appends and draws every stored pass.
        curvePoints += pass.stored ? 1 : 0;
        curveDraws += pass.stored ? 1 : 0;
    }
    void Balanced(const BalanceShown& balance) override {
        calls << QStringLiteral("Balanced()");
        balances.push_back(balance);
        if (balance.showValues)
            ShowValues(balance.caption);
        else {
            balanceStates << balance.stateRows;
            if (!balance.caption.isEmpty()) captions << balance.caption;
        }
        ++boxStateShows;
    }
    void TimedRunChanged(const TimedRunState& state) override {
        using Phase = TimedRunState::Phase;
        calls << QStringLiteral("TimedRunChanged(%1)").arg(static_cast<int>(state.phase));
        if (!state.countText.isEmpty()) countTexts << state.countText;
        if (!state.averageText.isEmpty()) averageTexts << state.averageText;
        if (state.phase == Phase::Refused) ++averageFocus;
        if (state.phase == Phase::Started || state.phase == Phase::Ended) {
            stopButtonShown = state.phase == Phase::Started;
            timedParametersEnabled = !stopButtonShown;
        }
    }
    void SamplingEnded(bool passesStored) override {
        curveDraws += passesStored ? 1 : 0;
        ++reactivations;
    }
    void PassFinished(const PassReport& report) override { passes.push_back(report); }

  private:
    void ShowValues(const QString& caption) {
        ++valueShows;
        if (!caption.isEmpty()) captions << caption;
    }
};

// The operator of an unattended recording, as zt4610-tool record answers at its terminal:
// OK/Cancel questions OK, Yes/No questions Yes only when overwrite is allowed.
class UnattendedPanel : public MeasurePanel {
  public:
    explicit UnattendedPanel(bool overwrite) : overwrite_(overwrite) {}

    MsgAnswer ShowMessage(const Message& message) override {
        (void)MeasurePanel::ShowMessage(message);
        if (message.buttons == MsgButtons::OkCancel) return MsgAnswer::Ok;
        if (message.buttons == MsgButtons::YesNo)
            return overwrite_ ? MsgAnswer::Yes : MsgAnswer::No;
        return message.defaultAnswer;
    }
    // Every message and notice text shown, one a line.
    [[nodiscard]] QString Shown() const { return (MessageTexts() + NoticeTexts()).join('\n'); }

  private:
    bool overwrite_;
};

class MeasureFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ctx.DataFolder = dir.path();
        SetDefaultParams(ctx.BoxTable);
        for (BoxParams& b : ctx.BoxTable)
            b.Status = -1;
        ASSERT_TRUE(OpenLink(link, panel));
    }

    // The lock of the test's file goes with its folder.
    void TearDown() override { TestDocument::ReleaseWriterLock(); }

    // Boxes (0-based) that a search found, all present on the line and balanced.
    void Working(std::initializer_list<int> boxes) {
        ctx.BoxMask = 0;
        for (const int jh : boxes) {
            BoxParams& b = ctx.BoxTable[static_cast<size_t>(jh)];
            b.Status = 1;
            b.BoxNo = static_cast<int16_t>(jh);
            ctx.BoxMask |= 1u << jh;
            line.AddBox(jh, sim::BoxState::Balanced);
        }
        ctx.WorkingBoxCount = BuildWorkingList(ctx);
    }

    // A test being recorded into file name in the temporary folder, with its header.
    QString Recording(const QString& name = QStringLiteral("run.TST")) {
        const QString path = dir.filePath(name);
        ctx.DefinedFile = path;
        ctx.TestFileName = path;
        ctx.AppState = AppStateCode::Recording;
        ctx.SampleCount = 0;
        EXPECT_TRUE(ctx.WriteHeader(ctx).status);
        return path;
    }

    // The hex texts of the frames the line received (no remote or local bytes).
    [[nodiscard]] QStringList FrameHex() const {
        QStringList out;
        for (const auto& r : line.Log())
            if (r.kind != sim::FrameRecord::Kind::Remote && r.kind != sim::FrameRecord::Kind::Local)
                out << QString::fromLatin1(r.bytes.toHex(' '));
        return out;
    }
    // When (virtual ms) each frame of kind code to box jh ended.
    [[nodiscard]] std::vector<int64_t> FrameTimesMs(int jh, int code) const {
        std::vector<int64_t> out;
        for (const auto& r : line.Log())
            if (r.kind == sim::FrameRecord::Kind::Command && r.box == jh && r.code == code)
                out.push_back(r.atUs / 1000);
        return out;
    }
    [[nodiscard]] int CountFrames(int jh, int code) const {
        return static_cast<int>(FrameTimesMs(jh, code).size());
    }

    // Sample n of the file, read back into a fresh context that has read its header.
    [[nodiscard]] SampleBlockArray StoredSample(const QString& path, int n) const {
        AppContext back;
        EXPECT_EQ(ReadTestHeader(back, path), TestFileStatus::Ok);
        back.WorkingBoxCount = BuildWorkingList(back);
        EXPECT_EQ(ReadSample(back, path, n), SampleReadStatus::Ok);
        return back.SampleBlocks;
    }

    [[nodiscard]] static QByteArray Bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    [[nodiscard]] BoxParams& Box(int jh) { return ctx.BoxTable[static_cast<size_t>(jh)]; }
    [[nodiscard]] SampleBlock& Block(int jh) { return ctx.SampleBlocks[static_cast<size_t>(jh)]; }
    [[nodiscard]] QDateTime TimeOf(int jh) { return FromOleDate(Block(jh).SampleTime); }

    QTemporaryDir dir;
    sim::BoxLine line;
    VirtualClock clock;
    SimulatedTransport transport{line, clock};
    AppContext ctx;
    SerialLink link{transport, clock, ctx};
    MeasurePanel panel;
    BoxSession session{ctx, link, clock, panel, panel};
};

}  // namespace zt
