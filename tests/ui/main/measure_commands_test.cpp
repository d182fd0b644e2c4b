// Balance, balance download and sampling started from the main window: what the grid,
// the lamps, the captions and the file show afterwards.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "compute/point_values.h"
#include "main_fixture.h"
#include "model/test_file.h"
#include "ui/common/flex_grid.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/sampling_panel.h"

namespace zt::test {
namespace {

// Drives the main window through its commands and its sampling panel's controls, with boxes on a
// simulated line, and reads the outcome from ctx, the widgets and the stored test file. Boxes are
// added before Start, and a recorded run then needs a balance followed by a new file, in that
// order. Dialog answers are queued in dialogs before the command that asks for them. Commands and
// button clicks are checked as soon as they return, so a timed run has taken its last pass by the
// time Sample comes back.
class MeasureCommands : public MainWindowTest {
  protected:
    // Box 0 starts balanced and box 1 unbalanced, so a change on lamp 1 or in box 1's counters
    // shows what the command under test did.
    void StartTwoBoxes() {
        AddBox(0, sim::BoxState::Balanced);
        AddBox(1, sim::BoxState::Unbalanced);
        Start();
    }
    // The choice is queued first because the command asks for it while it runs; default options
    // stand for an operator who confirms without changing anything.
    void Balance(BalanceOptions options = {}) {
        dialogs.balanceChoices.push_back(options);
        window->BalanceCommand();
    }
    void NewFile(const QString& name) {
        dialogs.fileNames.push_back(Path(name));
        window->NewFileCommand();
    }
    // Two balanced boxes recording into file, timed sampling chosen with the texts typed.
    void TimedRun(const char* file, const char* interval, const char* count) {
        StartTwoBoxes();
        Balance();
        NewFile(QString::fromLatin1(file));
        // The timed option is selected before Sample clicks the button; without it the interval
        // and count typed below would not lead to a timed run.
        Find<QRadioButton>("OptSample(1)")->setChecked(true);
        Find<QComboBox>("TimeCombo")->setEditText(QString::fromLatin1(interval));
        Find<QLineEdit>("TxtNum")->setText(QString::fromLatin1(count));
    }
    // The click runs the whole sampling command before it returns, which lets the tests check
    // counts, file and captions on the next line.
    void Sample(const QString& description) {
        window->Sampling()->Descriptions()->setEditText(description);
        window->Sampling()->SampleButton()->click();
    }
    // findChild matches both the object name and the type T and returns null when either differs.
    // The callers use the result unchecked, so a renamed control crashes the test instead of
    // failing an expectation.
    template <typename T>
    T* Find(const char* name) {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(MeasureCommands, BalanceShowsThePointStatesAndTurnsTheLampsGreen) {
    StartTwoBoxes();
    // Red before the balance proves that the green checked further down comes from the command and
    // not from the start.
    EXPECT_EQ(window->Lamps()->Lamp(1), LampColour::Red);
    Balance();
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
    EXPECT_EQ(window->Lamps()->Lamp(0), LampColour::Green);
    EXPECT_EQ(window->Lamps()->Lamp(1), LampColour::Green);
    // Row 0 is the header and column 0 the box label, so the ten points of boxes 0 and 1 fill rows
    // 1 to 2 and columns 1 to 10.
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 10; ++col)
            EXPECT_EQ(window->Grid()->TextMatrix(row, col), QStringLiteral("平衡"));
    // Only the date and hour are compared, which leaves the minutes and seconds free to depend on
    // how long the simulated balance takes.
    EXPECT_TRUE(window->CaptionText().startsWith(QStringLiteral("平衡时间:2024-03-01 09:")));
    EXPECT_EQ(window->StatusText(), QStringLiteral("泽  拓  仪  器  有  限  公  司"));
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(window->Sampling()->SampleButton()->isEnabled());
}

TEST_F(MeasureCommands, ACancelledBalanceDialogBalancesNothing) {
    StartTwoBoxes();
    // An empty optional stands for the cancelled dialog, unlike the default options that Balance
    // queues.
    dialogs.balanceChoices.push_back(std::nullopt);
    line.ClearLog();
    window->BalanceCommand();
    EXPECT_EQ(line.Box(1).Balances(), 0);
    EXPECT_EQ(window->Lamps()->Lamp(1), LampColour::Red);
}

TEST_F(MeasureCommands, ASinglePassIsShownAndStored) {
    StartTwoBoxes();
    Balance();
    NewFile("t.TST");
    // The blanks around the description are deliberate: the caption checked below must end in the
    // trimmed text.
    Sample(QStringLiteral("  加载  "));
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
    EXPECT_EQ(ctx.SampleCount, 1);
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
    EXPECT_EQ(ReadSampleCount(Path("t.TST")), 1);
    for (int row = 1; row <= 2; ++row) {
        // Grid rows count from 1 and boxes from 0: row 2 is compared with the texts of box 1, and
        // its point j = 2 with column 3.
        const BoxPointTexts texts = MakeBoxPointTexts(ctx, row - 1);
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(window->Grid()->TextMatrix(row, j + 1),
                      texts[static_cast<size_t>(j)].GridText());
    }
    // The loop above would also pass if grid and computed texts were both empty, so one cell has
    // to hold a value.
    EXPECT_FALSE(window->Grid()->TextMatrix(1, 1).isEmpty());
    EXPECT_TRUE(window->CaptionText().endsWith(QStringLiteral("采样描述:加载")));
    // The pass just taken keeps save-as, print and export away until a setup command.
    EXPECT_FALSE(window->MenuItem("SaveAs")->isEnabled());
    EXPECT_FALSE(window->MenuItem("FilePrint")->isEnabled());
    EXPECT_TRUE(window->MenuItem("DelRecrd")->isEnabled());

    // Showing the stored pass again gives the same texts.
    const QString shown = window->Grid()->TextMatrix(2, 3);
    window->FirstSampleCommand();
    EXPECT_EQ(window->Grid()->TextMatrix(2, 3), shown);
}

TEST_F(MeasureCommands, APassWithoutATestFileIsShownButNotStored) {
    StartTwoBoxes();
    Balance();
    Sample(QStringLiteral("x"));
    ASSERT_FALSE(panel->messages.empty());
    EXPECT_EQ(panel->LastText(),
              QStringLiteral("注意:未定义测试文件名称,数据未保存!\r请从新建文件开始定义文件名称!"));
    // The count stays 0 although the grid holds values: a pass can be on show without being part
    // of a test.
    EXPECT_EQ(ctx.SampleCount, 0);
    EXPECT_FALSE(window->Grid()->TextMatrix(1, 1).isEmpty());
}

TEST_F(MeasureCommands, TimedSamplingStoresEveryPassAndRestoresTheButtons) {
    TimedRun("timed.TST", "10", "3");
    // The request is read before the run; both wait flags are expected true although the test sets
    // neither.
    const SampleRequest r = window->Sampling()->Values();
    EXPECT_TRUE(r.timed);
    EXPECT_TRUE(r.plan.waitForDay);
    EXPECT_TRUE(r.plan.waitForTime);
    EXPECT_EQ(r.plan.intervalSeconds, 10);
    EXPECT_EQ(r.plan.count, 3);
    Sample(QStringLiteral("定时"));
    EXPECT_EQ(ctx.SampleCount, 3);
    EXPECT_EQ(ReadSampleCount(Path("timed.TST")), 3);
    EXPECT_FALSE(window->Sampling()->StopButton()->isVisible());
    EXPECT_TRUE(window->Sampling()->SampleButton()->isEnabled());
    EXPECT_FALSE(ctx.BusyFlag);
    // Each pass of a timed run has its number appended to the description, so the third and last
    // one reads 定时-3.
    EXPECT_TRUE(window->CaptionText().contains(QStringLiteral("定时-3")));
}

// The panel's typed zeros: the run takes one pass of one reading and the boxes say so.
TEST_F(MeasureCommands, TypedZerosRunOnePassAndTheBoxesShowOne) {
    TimedRun("zeros.TST", "0", "0");
    Find<QLineEdit>("TxtAve")->setText(QStringLiteral("0"));
    const SampleRequest r = window->Sampling()->Values();
    EXPECT_EQ(r.plan.intervalSeconds, 1);
    EXPECT_EQ(r.plan.count, 1);
    EXPECT_EQ(r.plan.average, 1);
    Sample(QStringLiteral("零"));
    EXPECT_EQ(ReadSampleCount(Path("zeros.TST")), 1);
    // After the run the count and average boxes are rewritten to the 1 that was used, while the
    // interval box keeps the typed 0 even though the request carried 1 second.
    EXPECT_EQ(Find<QLineEdit>("TxtNum")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QLineEdit>("TxtAve")->text(), QStringLiteral("1"));
    EXPECT_EQ(Find<QComboBox>("TimeCombo")->currentText(), QStringLiteral("0"));
    EXPECT_TRUE(window->CaptionText().contains(QStringLiteral("零-1")));
}

TEST_F(MeasureCommands, TheStopButtonEndsTheCountdownAtOnce) {
    TimedRun("stopped.TST", "10", "3");
    // Minus one means the button has not been clicked yet; the handler tests it so that later
    // countdown texts do not click again.
    int wakesAtStop = -1;
    panel->onStatusText = [&](const QString& text) {
        // The first second of the countdown to the second pass.
        if (wakesAtStop >= 0 || !text.startsWith(QStringLiteral("等待下一次采样"))) return;
        // The handler runs inside the Sample call below, in the middle of the wait. Taking the
        // difference around the click counts only the wakes that the click itself causes.
        const int before = clock.Wakes();
        window->Sampling()->StopButton()->click();
        wakesAtStop = clock.Wakes() - before;
    };
    Sample(QStringLiteral("定时"));
    // The wait asleep until its next second is woken, not left to notice it then.
    EXPECT_EQ(wakesAtStop, 1);
    // Three passes were asked for, but the stop falls in the countdown to the second, so only the
    // first is stored.
    EXPECT_EQ(ctx.SampleCount, 1);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_FALSE(window->Sampling()->StopButton()->isVisible());
}

TEST_F(MeasureCommands, TimedSamplingNeedsARecordedTest) {
    StartTwoBoxes();
    Find<QRadioButton>("OptSample(1)")->setChecked(true);
    Sample(QStringLiteral("x"));
    EXPECT_EQ(panel->LastText(), QStringLiteral("未定义测试文件名称的情况下,定时采样方式无效!"));
    EXPECT_TRUE(window->Sampling()->SampleButton()->isEnabled());
}

// No balance and no new file come first: the single toolbar key has to bring unbalanced box 1 to a
// green lamp and the program to the recording state, with exactly one download to that box.
TEST_F(MeasureCommands, BalanceDownloadMakesTheBoxesReadyToRecord) {
    StartTwoBoxes();
    window->RunToolbarKey(QStringLiteral("senddown"));
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
    EXPECT_EQ(ctx.AppState, AppStateCode::Recording);
    EXPECT_EQ(window->Lamps()->Lamp(1), LampColour::Green);
    EXPECT_EQ(line.Box(1).Downloads(), 1);
}

}  // namespace
}  // namespace zt::test
