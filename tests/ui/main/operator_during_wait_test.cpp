// What the operator does in the window while an operation waits on the line: browsing,
// switching the display, laying the window out again. None of it may change what the
// operation stores, and afterwards the window shows what the operation produced.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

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

class OperatorDuringPass : public MainWindowTest,
                           public ::testing::WithParamInterface<OperatorEvent> {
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

}  // namespace
}  // namespace zt::test
