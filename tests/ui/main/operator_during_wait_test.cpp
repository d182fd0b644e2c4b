// What the operator does in the window while an operation waits on the line: browsing,
// switching the display, laying the window out again, opening the curve window, asking
// for the sample information. None of it may change what the operation stores, and
// afterwards the window shows what the operation produced.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <tuple>

#include "compute/date_format.h"
#include "compute/point_values.h"
#include "compute/rosette_rows.h"
#include "main_fixture.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"
#include "ui/common/flex_grid.h"
#include "ui/curves/curve_buffer.h"
#include "ui/curves/curves_entry.h"
#include "ui/main/data_grid.h"
#include "ui/main/sampling_panel.h"

namespace zt::test {
namespace {

// Raw readings of box jh: each measurement adds kPassStep, so pass n reads n × kPassStep
// above the balance at every point of every box.
constexpr int kPassStep = 50;
constexpr int kTimedPasses = 3;
constexpr int kTimedIntervalS = 10;
// Each wait of a timed run ends five seconds before the interval is full, so its passes
// start this far apart.
constexpr int kTimedSpacingS = kTimedIntervalS - 5;

struct OperatorEvent {
    const char* name;
    void (*run)(MainWindow& w);
};

void PrintTo(const OperatorEvent& e, std::ostream* os) {
    *os << e.name;
}

// The data grid's rows below its header, every cell's text.
QList<QStringList> GridRows(const FlexGrid& grid) {
    QList<QStringList> rows;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

// What the grid holds when it shows `blocks` for the boxes and the display mode of
// state, padded with empty rows to the grid's size; without blocks, the fresh layout,
// which shows no pass.
QList<QStringList> GridShowing(const AppContext& state, const SampleBlockArray* blocks,
                               const FlexGrid& grid) {
    AppContext shown = state;
    if (blocks != nullptr) shown.SampleBlocks = *blocks;
    QList<QStringList> rows;
    if (state.DisplayMode == DisplayModeCode::Rosettes) {
        if (blocks != nullptr)
            for (const RosetteRow& rosette : MakeRosetteRows(shown)) {
                QStringList row;
                for (int c = 0; c < kRosetteGridColumns; ++c)
                    row << rosette.GridText(c);
                rows << row;
            }
    } else {
        for (int i = 0; i < state.WorkingBoxCount; ++i) {
            const int box = state.WorkingBoxes[static_cast<size_t>(i)];
            QStringList row{BoxRowLabel(box)};
            const BoxPointTexts texts = MakeBoxPointTexts(shown, box - 1);
            for (const PointText& t : texts)
                row << (blocks != nullptr ? t.GridText() : QString());
            rows << row;
        }
    }
    while (rows.size() < grid.Rows() - 1)
        rows << QStringList(grid.Cols(), QString());
    return rows;
}

// The caption of a pass on show, from the block of its first box.
QString PassCaption(const SampleBlock& first) {
    return QStringLiteral("采样时间:") + FormatOleDate(first.SampleTime, DatePattern::Dashed) +
           QStringLiteral("     采样描述:") + first.SampleNote.text();
}

// Two boxes balanced and recording into t.TST, with one pass stored to browse to; each
// box has a rosette, so that the rosette display shows values too.
class OperatorDuringWait : public MainWindowTest {
  public:
    // The moments' operations and what each must have stored and shown afterwards.
    void SinglePass() { Sample(QStringLiteral("二")); }
    void ExpectSinglePass();
    void AllBoxBalance();
    void ExpectAllBoxBalance();
    void TimedRun();
    void ExpectTimedRun();
    void Search();
    void ExpectSearch();

  protected:
    void SetUp() override {
        for (int jh = 0; jh < 2; ++jh)
            AddBox(jh, sim::BoxState::Unbalanced).SetPattern(1000 * (jh + 1), 10, kPassStep);
        Start();
        for (BoxParams& box : ctx.BoxTable) {
            box.RosetteType[0] = 2;
            box.RosettePoint1[0] = 1;
            box.RosettePoint2[0] = 2;
            box.RosettePoint3[0] = 3;
        }
        dialogs.balanceChoices.push_back(BalanceOptions{});
        window->BalanceCommand();
        dialogs.fileNames.push_back(Path(QStringLiteral("t.TST")));
        window->NewFileCommand();
        Sample(QStringLiteral("一"));
        ASSERT_EQ(ctx.SampleCount, 1);
    }
    void Sample(const QString& description) {
        window->Sampling()->Descriptions()->setEditText(description);
        window->Sampling()->SampleButton()->click();
    }
    [[nodiscard]] SampleBlockArray Stored(int n) const {
        AppContext back;
        EXPECT_EQ(ReadTestHeader(back, Path(QStringLiteral("t.TST"))), TestFileStatus::Ok);
        back.WorkingBoxCount = BuildWorkingList(back);
        EXPECT_EQ(ReadSample(back, Path(QStringLiteral("t.TST")), n), SampleReadStatus::Ok);
        return back.SampleBlocks;
    }
    // Stored pass n as the line delivered it, with its note; it is the one on show, in
    // the grid, under its own caption, whatever the window showed meanwhile.
    void ExpectPassOnShow(int n, const QString& note) {
        SCOPED_TRACE(n);
        ASSERT_EQ(ctx.SampleCount, n);
        const SampleBlockArray stored = Stored(n);
        for (size_t jh = 0; jh < 2; ++jh) {
            EXPECT_EQ(stored[jh].SampleNote.text(), note) << jh;
            for (size_t p = 0; p < kBoxPoints; ++p)
                EXPECT_EQ(stored[jh].Readings[p], 1.0f * n * kPassStep) << jh << ':' << p;
            EXPECT_EQ(ctx.SampleBlocks[jh], stored[jh]) << jh;
        }
        EXPECT_EQ(ctx.CurrentSampleNo, n);
        EXPECT_EQ(GridRows(*window->Grid()), GridShowing(ctx, &stored, *window->Grid()));
        EXPECT_EQ(window->CaptionText(), PassCaption(stored[0]));
    }
    // A curve window open and drawn holds a point of every pass stored since `from`: the
    // operation's passes reach it however late in the operation it was opened.
    void ExpectCurvesOfPassesSince(int from) {
        const FrmGraph* curves = window->CurveWindow();
        if (curves == nullptr || !curves->IsOpen()) return;
        ASSERT_NE(curves->Buffer(), nullptr);
        const std::span<const float> y = curves->Buffer()->Y(0);
        for (int n = from; n <= ctx.SampleCount; ++n)
            EXPECT_EQ(y[static_cast<size_t>(n - 1)], 1.0f * n * kPassStep) << n;
    }
};

void OperatorDuringWait::ExpectSinglePass() {
    ExpectPassOnShow(2, QStringLiteral("二"));
}

// A repeated balance that starts a new test in the file holding samples: the operator
// confirms the balance and the overwriting.
void OperatorDuringWait::AllBoxBalance() {
    panel->answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    dialogs.balanceChoices.push_back(BalanceOptions{false, true});
    window->BalanceCommand();
    EXPECT_TRUE(panel->answers.empty());
}

// The boxes' balance values in the state, in the new test's header and in the grid are
// those the boxes balanced on; the test holds no pass yet.
void OperatorDuringWait::ExpectAllBoxBalance() {
    AppContext header;
    ASSERT_EQ(ReadTestHeader(header, Path(QStringLiteral("t.TST"))), TestFileStatus::Ok);
    EXPECT_EQ(header.SampleCount, 0);
    EXPECT_EQ(ctx.SampleCount, 0);
    SampleBlockArray balance = ctx.SampleBlocks;
    for (int jh = 0; jh < 2; ++jh) {
        SCOPED_TRACE(jh);
        const sim::Readings& line = this->line.Box(jh).BalanceValues();
        const auto b = static_cast<size_t>(jh);
        for (size_t p = 0; p < kBoxPoints; ++p) {
            EXPECT_EQ(ctx.BoxTable[b].BalanceValue[p], line[p]) << p;
            EXPECT_EQ(header.BoxTable[b].BalanceValue[p], line[p]) << p;
            EXPECT_EQ(ctx.BoxTable[b].Unbalanced[p], 0) << p;
            EXPECT_EQ(ctx.SampleBlocks[b].Readings[p], static_cast<float>(line[p])) << p;
            balance[b].Readings[p] = static_cast<float>(line[p]);
        }
    }
    EXPECT_EQ(GridRows(*window->Grid()), GridShowing(ctx, &balance, *window->Grid()));
    EXPECT_EQ(window->CaptionText(),
              QStringLiteral("平衡时间:") + FormatOleDate(ctx.BalanceTime, DatePattern::Dashed));
}

void OperatorDuringWait::TimedRun() {
    window->findChild<QRadioButton*>(QStringLiteral("OptSample(1)"))->setChecked(true);
    window->findChild<QComboBox*>(QStringLiteral("TimeCombo"))
        ->setEditText(QString::number(kTimedIntervalS));
    window->findChild<QLineEdit*>(QStringLiteral("TxtNum"))->setText(QString::number(kTimedPasses));
    Sample(QStringLiteral("二"));
}

// Every pass stored as the line delivered it, on schedule; the last one on show.
void OperatorDuringWait::ExpectTimedRun() {
    const int last = 1 + kTimedPasses;
    ASSERT_EQ(ctx.SampleCount, last);
    for (int n = 2; n < last; ++n) {
        SCOPED_TRACE(n);
        const SampleBlockArray stored = Stored(n);
        for (size_t jh = 0; jh < 2; ++jh) {
            EXPECT_EQ(stored[jh].SampleNote.text(), QStringLiteral("二-%1").arg(n - 1)) << jh;
            for (size_t p = 0; p < kBoxPoints; ++p)
                EXPECT_EQ(stored[jh].Readings[p], 1.0f * n * kPassStep) << jh << ':' << p;
        }
        EXPECT_EQ(
            FromOleDate(stored[0].SampleTime).secsTo(FromOleDate(Stored(n + 1)[0].SampleTime)),
            kTimedSpacingS);
    }
    ExpectPassOnShow(last, QStringLiteral("二-%1").arg(kTimedPasses));
}

// A third box has come on the line; the operator searches on the same port.
void OperatorDuringWait::Search() {
    AddBox(2).SetPattern(3000, 10, kPassStep);
    panel->ports.push_back({true, ctx.ComPortNo});
    window->FindBoxesCommand();
}

// The boxes found are the line's and the grid is laid out afresh for them; the test file
// and the sample on show are as they were.
void OperatorDuringWait::ExpectSearch() {
    EXPECT_EQ(ctx.BoxMask, 0b111u);
    ASSERT_EQ(ctx.WorkingBoxCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ctx.WorkingBoxes[static_cast<size_t>(i)], i + 1);
        EXPECT_EQ(ctx.BoxTable[static_cast<size_t>(i)].Status, 1) << i;
    }
    EXPECT_EQ(GridRows(*window->Grid()), GridShowing(ctx, nullptr, *window->Grid()));
    EXPECT_EQ(ReadSampleCount(Path(QStringLiteral("t.TST"))), 1);
    const SampleBlockArray stored = Stored(1);
    for (size_t jh = 0; jh < 2; ++jh)
        for (size_t p = 0; p < kBoxPoints; ++p)
            EXPECT_EQ(stored[jh].Readings[p], 1.0f * kPassStep) << jh << ':' << p;
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
    EXPECT_EQ(window->CaptionText(), PassCaption(stored[0]));
}

// Where the moment shows: the status bar or the wait box.
enum class Shown { StatusText, WaitLine };

// A moment an operation waits on the line. The event fires on the first text of each
// run of the moment's texts: once per wait.
struct Moment {
    const char* name;
    Shown where;
    const char* text;  // how the moment's texts begin
    int occurrences;   // how often the operation comes to it
    void (OperatorDuringWait::*operate)();
    void (OperatorDuringWait::*expect)();
};

void PrintTo(const Moment& m, std::ostream* os) {
    *os << m.name;
}

class OperatorDuringOperation
    : public OperatorDuringWait,
      public ::testing::WithParamInterface<std::tuple<Moment, OperatorEvent>> {};

TEST_P(OperatorDuringOperation, TheOperationStoresAndShowsWhatTheLineDelivered) {
    const auto& [moment, event] = GetParam();
    int fired = 0;
    bool atMoment = false;
    const auto watch = [&](const QString& text) {
        const bool at = text.startsWith(QString::fromUtf8(moment.text));
        if (at && !atMoment) {
            ++fired;
            event.run(*window);
        }
        atMoment = at;
    };
    (moment.where == Shown::StatusText ? panel->onStatusText : panel->onWaitLine) = watch;
    const int firstNewPass = ctx.SampleCount + 1;
    (this->*moment.operate)();
    panel->onStatusText = nullptr;
    panel->onWaitLine = nullptr;
    ASSERT_EQ(fired, moment.occurrences);

    (this->*moment.expect)();
    ExpectCurvesOfPassesSince(firstNewPass);
}

const Moment kMoments[] = {
    {"SinglePass", Shown::StatusText, "正在传送2号机采集数据，请等待...", 1,
     &OperatorDuringWait::SinglePass, &OperatorDuringWait::ExpectSinglePass},
    {"AllBoxBalance", Shown::StatusText, "正在传送2号机平衡数据，请等待...", 1,
     &OperatorDuringWait::AllBoxBalance, &OperatorDuringWait::ExpectAllBoxBalance},
    {"TimedReading", Shown::StatusText, "正在传送2号机采集数据，请等待...", kTimedPasses,
     &OperatorDuringWait::TimedRun, &OperatorDuringWait::ExpectTimedRun},
    {"TimedCountdown", Shown::StatusText, "等待下一次采样(倒计时)……", kTimedPasses - 1,
     &OperatorDuringWait::TimedRun, &OperatorDuringWait::ExpectTimedRun},
    {"Search", Shown::WaitLine, "查找机箱号:2 / 16", 1, &OperatorDuringWait::Search,
     &OperatorDuringWait::ExpectSearch},
};

const OperatorEvent kEvents[] = {
    {"FirstSample", [](MainWindow& w) { w.FirstSampleCommand(); }},
    {"PreviousSample", [](MainWindow& w) { w.PreviousSampleCommand(); }},
    {"NextSample", [](MainWindow& w) { w.NextSampleCommand(); }},
    {"LastSample", [](MainWindow& w) { w.LastSampleCommand(); }},
    {"StrainMode", [](MainWindow& w) { w.ChooseDisplayMode(0); }},
    {"StressMode", [](MainWindow& w) { w.ChooseDisplayMode(1); }},
    {"RosetteMode", [](MainWindow& w) { w.ChooseDisplayMode(2); }},
    {"MeasuredMode", [](MainWindow& w) { w.ChooseDisplayMode(3); }},
    {"Resize",
     [](MainWindow& w) {
         w.resize(w.width() + 200, w.height() + 100);
         w.RelayOut();
     }},
    {"DescriptionChosen", [](MainWindow& w) { w.ChooseDescription(0); }},
    // Opened and drawn once (it shows nothing before it is drawn); later moments of the
    // same run find it open.
    {"CurveWindowOpened",
     [](MainWindow& w) {
         if (w.Context().CurveShown) return;
         w.ToggleCurve();
         w.CurveWindow()->Draw();
     }},
    // Its message is answered by the script's default.
    {"SampleInfo", [](MainWindow& w) { w.SampleInfoCommand(); }},
};

INSTANTIATE_TEST_SUITE_P(Moments, OperatorDuringOperation,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::ValuesIn(kEvents)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + '_' +
                                    std::get<1>(info.param).name;
                         });

// A sampling command whose passes are each browsed away from while they wait on the line.
struct BrowsedRun {
    const char* name;
    bool timed;
    QList<int> samples;  // the sample number of each pass, in order
};

void PrintTo(const BrowsedRun& r, std::ostream* os) {
    *os << r.name;
}

class EventsWhileBrowsing : public OperatorDuringWait,
                            public ::testing::WithParamInterface<BrowsedRun> {};

// The window's view is the browsed sample whenever a pass's event arrives: the event
// carries the pass as the boxes delivered it, the file holds the same, and the window
// shows the event's values, not what it browsed to nor what it held before.
TEST_P(EventsWhileBrowsing, EachPassEventCarriesWhatTheLineDelivered) {
    const BrowsedRun& run = GetParam();
    if (run.timed) {
        window->findChild<QRadioButton*>(QStringLiteral("OptSample(1)"))->setChecked(true);
        window->findChild<QComboBox*>(QStringLiteral("TimeCombo"))
            ->setEditText(QStringLiteral("10"));
        window->findChild<QLineEdit*>(QStringLiteral("TxtNum"))
            ->setText(QString::number(run.samples.size()));
    }
    QList<float> browsedTo;  // the first reading on show right after each browse
    panel->onStatusText = [&](const QString& text) {
        if (text != QStringLiteral("正在传送2号机采集数据，请等待...")) return;
        window->FirstSampleCommand();
        browsedTo << ctx.SampleBlocks[0].Readings[0];
    };
    std::vector<PassShown> events;
    std::vector<SampleBlockArray> viewAfter;
    std::vector<int> shownNo;
    // Connected after the window's own handler: this sees what the window made of it.
    QObject::connect(&window->Line(), &LineThread::passOnShow, window.get(),
                     [&](const PassShown& pass) {
                         events.push_back(pass);
                         viewAfter.push_back(ctx.SampleBlocks);
                         shownNo.push_back(ctx.CurrentSampleNo);
                     });

    Sample(QStringLiteral("二"));

    ASSERT_EQ(events.size(), static_cast<size_t>(run.samples.size()));
    EXPECT_EQ(browsedTo, QList<float>(run.samples.size(), 1.0f * kPassStep));
    for (size_t k = 0; k < events.size(); ++k) {
        SCOPED_TRACE(k);
        const int n = run.samples[static_cast<qsizetype>(k)];
        const PassShown& e = events[k];
        EXPECT_TRUE(e.stored);
        EXPECT_EQ(e.sampleNo, n);
        const SampleBlockArray stored = Stored(n);
        for (size_t jh = 0; jh < 2; ++jh) {
            for (size_t p = 0; p < 10; ++p)
                EXPECT_EQ(e.blocks[jh].Readings[p], 1.0f * n * kPassStep) << jh << ':' << p;
            EXPECT_EQ(e.blocks[jh], stored[jh]) << jh;
            EXPECT_EQ(viewAfter[k][jh], e.blocks[jh]) << jh;
        }
        EXPECT_EQ(shownNo[k], n);
    }
}

const BrowsedRun kRuns[] = {
    {"SinglePass", false, {2}},
    {"TimedRun", true, {2, 3, 4}},
};

INSTANTIATE_TEST_SUITE_P(Sampling, EventsWhileBrowsing, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt::test
