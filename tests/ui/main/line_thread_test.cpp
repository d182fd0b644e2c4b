// The window with its operations on the line thread, as the program runs: the simulated
// line at the real 1200 bit/s under the real clock. The window thread goes on with its
// events while a pass waits on the line, and a dialog open during a timed run's
// countdown costs no pass.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "link/clock.h"
#include "main_fixture.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"
#include "ui/main/sampling_panel.h"

namespace zt::test {
namespace {

class ThreadedWindow : public MainWindowTest {
  protected:
    void SetUp() override {
        AddBox(0, sim::BoxState::Unbalanced);
        // Every other address answers, in an error state that no search takes: no wait for
        // a silent address at the real pace.
        for (int jh = 1; jh < 16; ++jh)
            AddBox(jh, sim::BoxState::Error);
        window = std::make_unique<MainWindow>(
            ctx, MainServices{*settings, clock, nullptr, &dialogs, false,
                              [this](Clock& lineClock) -> std::unique_ptr<Transport> {
                                  return std::make_unique<SimulatedTransport>(line, lineClock);
                              }});
        panel = std::make_unique<ScriptPanel>(window->WidgetPanel());
        window->SetPanel(panel.get());
        window->resize(1040, 750);
        ASSERT_TRUE(window->Line().Threaded());
        window->Startup();
        window->OnActivate();
        ASSERT_TRUE(WaitIdle(20000));
        ASSERT_EQ(ctx.WorkingBoxCount, 1);
        dialogs.balanceChoices.push_back(BalanceOptions{});
        window->BalanceCommand();
        ASSERT_TRUE(WaitIdle(20000));
        dialogs.fileNames.push_back(Path(QStringLiteral("t.TST")));
        window->NewFileCommand();
        ASSERT_TRUE(WaitIdle(5000));
    }
    bool WaitIdle(int ms) {
        return QTest::qWaitFor([&] { return !window->Line().Busy(); }, ms);
    }
    [[nodiscard]] std::vector<QDateTime> StoredTimes() const {
        std::vector<QDateTime> out;
        AppContext back;
        if (ReadTestHeader(back, Path(QStringLiteral("t.TST"))) != TestFileStatus::Ok) return out;
        back.WorkingBoxCount = BuildWorkingList(back);
        for (int n = 1; n <= back.SampleCount; ++n) {
            int k = n;
            if (ReadSample(back, Path(QStringLiteral("t.TST")), k) == SampleReadStatus::Ok)
                out.push_back(FromOleDate(back.SampleBlocks[0].SampleTime));
        }
        return out;
    }
};

TEST_F(ThreadedWindow, TheWindowHandlesItsEventsWhileAPassWaitsOnTheLine) {
    window->Sampling()->Descriptions()->setEditText(QStringLiteral("加载"));
    window->Sampling()->SampleButton()->click();
    ASSERT_TRUE(window->Line().Busy());
    // Events of the window thread run while the pass is on the line, not after it.
    int ranDuringThePass = 0;
    for (int i = 0; i < 5; ++i) {
        bool ran = false;
        QTimer::singleShot(0, window.get(), [&] { ran = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, 1000));
        if (window->Line().Busy()) ++ranDuringThePass;
    }
    EXPECT_EQ(ranDuringThePass, 5);
    ASSERT_TRUE(WaitIdle(20000));
    EXPECT_EQ(ctx.SampleCount, 1);
    EXPECT_TRUE(panel->messages.empty()) << panel->LastText().toStdString();
}

TEST_F(ThreadedWindow, ADialogOpenDuringTheCountdownCostsNoPass) {
    window->findChild<QRadioButton*>(QStringLiteral("OptSample(1)"))->setChecked(true);
    // The timed mode ticks the waits for a start day and time, whose pickers show the
    // window's virtual clock (9:00) while the line thread keeps the real one: before 9:00
    // the run would wait for it. Only the interval's countdown is wanted here.
    window->findChild<QCheckBox*>(QStringLiteral("ChkStartDay"))->setChecked(false);
    window->findChild<QCheckBox*>(QStringLiteral("ChkStartTime"))->setChecked(false);
    window->findChild<QComboBox*>(QStringLiteral("TimeCombo"))->setEditText(QStringLiteral("10"));
    window->findChild<QLineEdit*>(QStringLiteral("TxtNum"))->setText(QStringLiteral("3"));
    window->Sampling()->Descriptions()->setEditText(QStringLiteral("定时"));
    // Once the first pass is stored, a modal dialog opens and stays open until the run
    // has ended: its own event loop is all the window thread runs meanwhile.
    QDialog dialog(window.get());
    QTimer open;
    open.setInterval(20);
    QObject::connect(&open, &QTimer::timeout, [&] {
        if (ctx.SampleCount < 1 || dialog.isVisible()) return;
        open.stop();
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!window->Line().Busy()) dialog.accept();
        });
        closer.start(20);
        dialog.exec();
    });
    open.start();
    window->Sampling()->SampleButton()->click();
    ASSERT_TRUE(WaitIdle(40000));
    const std::vector<QDateTime> times = StoredTimes();
    ASSERT_EQ(times.size(), 3u);
    // A 10-second interval starts each pass 5 seconds early: 5 seconds apart, with room
    // for a pass of 2.6 s on a loaded machine.
    EXPECT_EQ(times[0].secsTo(times[1]), 5);
    EXPECT_EQ(times[1].secsTo(times[2]), 5);
}

}  // namespace
}  // namespace zt::test
