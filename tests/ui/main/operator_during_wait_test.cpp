// What the operator does in the window while an operation waits on the line: browsing,
// switching the display, laying the window out again. None of it may change what the
// operation stores, and afterwards the window shows what the operation produced.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "main_fixture.h"
#include "model/box_table.h"
#include "model/test_file.h"
#include "ui/main/message_log.h"
#include "ui/main/sampling_panel.h"

namespace zt::test {
namespace {

// Raw readings of box jh: each measurement adds kPassStep, so pass n reads n × kPassStep
// above the balance.
constexpr int kPassStep = 50;

struct OperatorEvent {
    const char* name;
    void (*run)(MainWindow& w);
};

void PrintTo(const OperatorEvent& e, std::ostream* os) {
    *os << e.name;
}

// Two boxes balanced and recording into t.TST, with one pass stored to browse to.
class OperatorDuringWait : public MainWindowTest {
  protected:
    void SetUp() override {
        for (int jh = 0; jh < 2; ++jh)
            AddBox(jh, sim::BoxState::Unbalanced).SetPattern(1000 * (jh + 1), 10, kPassStep);
        Start();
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
};

class OperatorDuringPass : public OperatorDuringWait,
                           public ::testing::WithParamInterface<OperatorEvent> {};

TEST_P(OperatorDuringPass, TheStoredPassIsTheOneTheLineDelivered) {
    int fired = 0;
    panel->onStatusText = [&](const QString& text) {
        // The first box has been read; the pass waits for the second one.
        if (text != QStringLiteral("正在传送2号机采集数据，请等待...") || fired++ > 0) return;
        GetParam().run(*window);
    };
    Sample(QStringLiteral("二"));
    ASSERT_EQ(fired, 1);

    ASSERT_EQ(ctx.SampleCount, 2);
    const SampleBlockArray stored = Stored(2);
    for (size_t jh = 0; jh < 2; ++jh) {
        EXPECT_EQ(stored[jh].SampleNote.text(), QStringLiteral("二")) << jh;
        for (size_t p = 0; p < 10; ++p)
            EXPECT_EQ(stored[jh].Readings[p], 2.0f * kPassStep) << jh << ':' << p;
    }
    // The window shows the new pass, whatever it showed meanwhile.
    EXPECT_EQ(ctx.CurrentSampleNo, 2);
    EXPECT_EQ(ctx.SampleBlocks[1], stored[1]);
    EXPECT_TRUE(window->CaptionText().endsWith(QStringLiteral("采样描述:二")))
        << window->CaptionText().toStdString();
}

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
};

INSTANTIATE_TEST_SUITE_P(SinglePass, OperatorDuringPass, ::testing::ValuesIn(kEvents),
                         [](const auto& info) { return std::string(info.param.name); });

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
