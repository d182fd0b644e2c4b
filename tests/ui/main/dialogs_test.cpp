// The port dialog, the wait box, the balance options, the splash window and the help
// window's keyword search.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

#include "link/journal.h"
#include "link/port_transport.h"
#include "link/serial_devices.h"
#include "main_fixture.h"
#include "model/config_file.h"
#include "ui/main/balance_dialog.h"
#include "ui/main/help_window.h"
#include "ui/main/line_diagnosis_dialog.h"
#include "ui/main/port_dialog.h"
#include "ui/main/splash_window.h"
#include "ui/main/wait_box.h"

namespace zt::test {
namespace {

// Works the smaller windows of the program without an operator: widgets are found by object name,
// filled in or clicked, and the outcome is read from the widgets, the settings, the context or the
// recorded messages. The port dialog gets most of the attention, tried against a scripted
// transport, one that refuses to open and a real TCP connection on the local machine. Its tests
// share the fixture's settings, through which a confirmed device name reaches the transport and
// later dialogs. The other windows are driven directly by calls and key presses, so no test has to
// wait for a timer or a search.
class PortDialogTest : public MainWindowTest {
  protected:
    // Each call replaces the recorder, so the messages of the new dialog count from zero. The
    // panel of an earlier dialog is destroyed by this, so only the newest dialog may be made to
    // report something.
    std::unique_ptr<PortDialog> Make(int port) {
        recorder = std::make_unique<ScriptPanel>(silent);
        return std::make_unique<PortDialog>(port, transport.get(), settings.get(), *recorder);
    }
    // The lookup needs both the type and the object name to match and gives null otherwise, so
    // renaming a widget in a dialog shows up here when the tests run, not when they compile.
    template <typename T>
    static T* Child(QWidget* w, const char* name) {
        return w->findChild<T*>(QString::fromLatin1(name));
    }
    // Answers Ok without opening a window. It is declared before recorder, which is built on it,
    // and is therefore destroyed after it.
    struct Silent : OperatorPanel {
        MsgAnswer ShowMessage(const Message&) override { return MsgAnswer::Ok; }
    } silent;
    std::unique_ptr<ScriptPanel> recorder;
};

TEST_F(PortDialogTest, OpensOnTheCurrentPort) {
    auto d = Make(2);
    // Ports count from 1 but the buttons from 0, so port 2 is optCom(1), and its device is ttyS1
    // for the same reason.
    EXPECT_TRUE(Child<QRadioButton>(d.get(), "optCom(1)")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(d.get(), "OtherPort")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(d.get(), "optbps(0)")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(d.get(), "PortDevice")->text(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(d->ChosenPort(), 2);

    // Port 7 has to be shown by the typed field: the box is ticked, the number filled in and the
    // fixed buttons are locked, the reverse of port 2 above.
    auto custom = Make(7);
    EXPECT_TRUE(Child<QCheckBox>(custom.get(), "ChkOtherPort")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(custom.get(), "OtherPort")->text(), QStringLiteral("7"));
    EXPECT_FALSE(Child<QRadioButton>(custom.get(), "optCom(0)")->isEnabled());
}

TEST_F(PortDialogTest, ConfirmsATypedPortAfterTryingIt) {
    auto d = Make(7);
    Child<QLineEdit>(d.get(), "OtherPort")->setText(QStringLiteral("3"));
    Child<QLineEdit>(d.get(), "PortDevice")->setText(QStringLiteral("/dev/ttyUSB0"));
    // Confirming tries the port and closes it again: the transport ends up on port 3 but not open.
    // The device is stored under the typed number 3, not under the 7 the dialog was opened with.
    EXPECT_TRUE(d->Confirm());
    EXPECT_EQ(d->ChosenPort(), 3);
    EXPECT_EQ(transport->SelectedPort(), 3);
    EXPECT_FALSE(transport->IsOpen());
    EXPECT_EQ(settings->PortDevice(3), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_TRUE(recorder->messages.empty());
}

TEST_F(PortDialogTest, RefusesAPortThatDoesNotOpenOrDoesNotFitSixteenBits) {
    struct Case {
        const char* typed;
        bool openFails;
    };
    // The first three must be refused although the transport would open: 70000 is beyond 16 bits,
    // 0 is too low and abc is no number. Only 5 is a usable number, and it fails because the
    // transport does.
    for (const Case c :
         {Case{"70000", false}, Case{"0", false}, Case{"abc", false}, Case{"5", true}}) {
        SCOPED_TRACE(c.typed);
        transport->SetOpenFails(c.openFails);
        auto d = Make(7);
        d->show();
        Child<QLineEdit>(d.get(), "OtherPort")->setText(QString::fromLatin1(c.typed));
        EXPECT_FALSE(d->Confirm());
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(recorder->messages.size(), 1u);
        EXPECT_EQ(recorder->messages[0].icon, MsgIcon::Exclamation);
        // The wording is fixed for the failed opening alone; for the unusable numbers one
        // exclamation message is enough.
        if (c.openFails) {
            EXPECT_EQ(
                recorder->LastText(),
                QStringLiteral("您设置的通讯端口不存在或该端口正被其它程序使用，请重新选择。"));
        }
    }
}

// A device that refuses the user for want of rights, as /dev/ttyS0 does outside dialout.
class RefusingTransport final : public Transport {
  public:
    void SelectPort(int) override {}
    bool Open() override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    QString ErrorText() const override { return QStringLiteral("permission denied"); }
    // The group and the device name below must both turn up in the dialog's message, in the second
    // line with the advice.
    QString PermissionGroup() const override { return QStringLiteral("dialout"); }
    QString DeviceName() const override { return QStringLiteral("/dev/ttyS0"); }
    bool Write(std::span<const uint8_t>) override { return false; }
    bool WaitForDrained(int) override { return true; }
    int64_t BytesAvailable() override { return 0; }
    QByteArray ReadAll() override { return {}; }
    void ClearInput() override {}
    void SetDataArrivedHandler(std::function<void()>) override {}
};

TEST_F(PortDialogTest, APortRefusedForWantOfRightsSaysWhichGroupToJoin) {
    RefusingTransport refusing;
    recorder = std::make_unique<ScriptPanel>(silent);
    PortDialog d(1, &refusing, settings.get(), *recorder);
    EXPECT_FALSE(d.Confirm());
    ASSERT_EQ(recorder->messages.size(), 1u);
    const QStringList lines = recorder->LastText().split(QLatin1Char('\n'));
    // Must stop the test here if the advice is absent, because lines[1] is read below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              QStringLiteral("您设置的通讯端口不存在或该端口正被其它程序使用，请重新选择。"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("/dev/ttyS0")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("usermod -aG dialout")));
}

// The machine's serial devices as a test names them; the real list is empty here.
struct FakeDevices final : SerialDeviceSource {
    QList<SerialDeviceInfo> list;
    QList<SerialDeviceInfo> Devices() const override { return list; }
};

TEST_F(PortDialogTest, APickedDeviceIsStoredByTheNameThatSurvivesReplugging) {
    FakeDevices devices;
    // As the expected item text shows, the five strings are the path, the lasting by-id name, the
    // maker, the serial number and the description. The first device has just a path and is listed
    // without brackets.
    devices.list = {
        {"/dev/ttyS0", "", "", "", ""},
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K2Q3E-if00-port0", "FTDI",
         "A10K2Q3E", "FT232R USB UART"},
    };
    auto d = Make(7);
    auto* list = Child<QComboBox>(d.get(), "DeviceList");
    ASSERT_NE(list, nullptr);
    d->ListDevices(devices);
    ASSERT_EQ(list->count(), 3);  // the prompt and the two devices
    EXPECT_EQ(list->itemText(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(list->itemText(2),
              QStringLiteral("/dev/ttyUSB0  (FTDI, FT232R USB UART, S/N A10K2Q3E)  "
                             "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K2Q3E-if00-port0"));
    list->setCurrentIndex(2);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // has to send it itself.
    emit list->activated(2);
    EXPECT_TRUE(d->Confirm());
    EXPECT_EQ(settings->PortDevice(7),
              QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K2Q3E-if00-port0"));

    d = Make(2);
    // The assignment above destroyed the old dialog together with its combo box, so the pointer
    // has to be fetched again.
    list = Child<QComboBox>(d.get(), "DeviceList");
    // Without devices the prompt remains as the single entry and the list is disabled.
    d->ListDevices(FakeDevices{});
    EXPECT_EQ(list->count(), 1);
    EXPECT_FALSE(list->isEnabled());
}

// A mapping to a serial device server is checked by connecting to it, and only to it.
TEST_F(PortDialogTest, ATcpMappingIsTriedByConnecting) {
    QTcpServer server;
    // No port is given, so the system picks a free one; the address can be put together only after
    // this call.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
    // The transport knows just the port number and asks the settings for the device. The typed
    // address can reach it only if Confirm stores the mapping before it tries the port.
    PortTransport port([this](int n) { return settings->PortDevice(n); });
    recorder = std::make_unique<ScriptPanel>(silent);
    {
        PortDialog d(1, &port, settings.get(), *recorder);
        Child<QLineEdit>(&d, "PortDevice")->setText(address);
        EXPECT_TRUE(d.Confirm());
        // The system completes the connection while the server is still idle, so Confirm can
        // succeed first and the server picks the connection up here.
        EXPECT_TRUE(server.waitForNewConnection(2000));
        EXPECT_EQ(settings->PortDevice(1), address);
        EXPECT_FALSE(port.IsOpen());
    }
    server.close();  // nobody listens there any more
    // No address is typed this time: the dialog takes the one that the first confirmation stored
    // for port 1. The recorder is still the same, so the single message below also shows that the
    // first attempt was silent.
    PortDialog d(1, &port, settings.get(), *recorder);
    EXPECT_FALSE(d.Confirm());
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->LastText(),
              QStringLiteral("您设置的通讯端口不存在或该端口正被其它程序使用，请重新选择。"));
}

// 线路诊断 shows the journal's figures per box over the passes asked for.
TEST(LineDiagnosisDialogTest, ShowsTheBoxesOfTheLastPasses) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hall.log"));
    {
        // The inner scope closes the journal before the dialog reads the file.
        Journal j(path);
        for (const char* l :
             {"measure boxes=2", "reply box=1 want=74 got=74 ms=600",
              "reply box=5 want=74 got=20 ms=3000 short", "retry box=5 try=1 reason=short",
              "measure boxes=1", "reply box=1 want=74 got=74 ms=700"}) {
            const JournalLine line = SplitJournalLine(QStringLiteral("t ") + QString::fromUtf8(l));
            j.Write(line.event, line.details);
        }
    }
    LineDiagnosisDialog d(path);
    auto* table = d.findChild<QTableWidget*>(QStringLiteral("DiagnosisTable"));
    auto* passes = d.findChild<QSpinBox*>(QStringLiteral("DiagnosePasses"));
    ASSERT_TRUE(table && passes);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("1"));
    // Column 5 is the mean reply time over the passes shown: (600 + 700) / 2 = 650.0 for box 1.
    // Each measure line begins a pass, so with one pass only the reply of 700 ms is left.
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("650.0"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("5"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("1"));  // the retry
    EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("1"));  // the incomplete reply
    passes->setValue(1);  // the last pass only: box 5 was not asked in it
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 5)->text(), QStringLiteral("700.0"));
}

using WaitBoxTest = MainWindowTest;

TEST_F(WaitBoxTest, EscapePressesTheCancelButtonWhenThereIsOne) {
    WaitBox box(ctx);
    auto* firstLine = box.findChild<QLabel*>("lbl");
    auto* secondLine = box.findChild<QLabel*>("LblFind");
    auto* cancel = box.findChild<QPushButton*>("cmdCancel");
    ASSERT_TRUE(firstLine && secondLine && cancel);
    // A caption for the button makes the box cancellable; the empty caption further down hides the
    // button.
    box.ShowBox(QStringLiteral("正在查找机箱…COM1"), QStringLiteral("结束查找(&E)"));
    EXPECT_EQ(firstLine->text(), QStringLiteral("正在查找机箱…COM1"));
    EXPECT_EQ(cancel->text(), QStringLiteral("结束查找(&E)"));
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_TRUE(secondLine->isHidden());
    box.SetSecondLine(QStringLiteral("查找机箱号:3"));
    EXPECT_FALSE(secondLine->isHidden());
    EXPECT_EQ(secondLine->text(), QStringLiteral("查找机箱号:3"));
    EXPECT_TRUE(box.findChild<QProgressBar*>("PrgFind")->isHidden());  // no count to show
    EXPECT_TRUE(box.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.size(), QSize(248, 130));
    // Escape must do what the button does: set the flag in the context and take the box away.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(ctx.SearchCancel);
    EXPECT_FALSE(box.isVisible());

    // Cleared so that the check at the end can tell whether the second Escape sets it again.
    ctx.SearchCancel = false;
    box.ShowBox(QStringLiteral("正在进行采样，请等待..."), QString());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(secondLine->isHidden());  // a new box starts without the second line
    // With no button there is nothing to cancel, so Escape must neither close the box nor set the
    // flag.
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(ctx.SearchCancel);
}

TEST_F(WaitBoxTest, TheSearchCountMovesTheProgressBar) {
    WaitBox box(ctx);
    auto* bar = box.findChild<QProgressBar*>("PrgFind");
    ASSERT_TRUE(bar);
    box.ShowBox(QStringLiteral("正在查找机箱…COM1"), QStringLiteral("结束查找(&E)"));
    EXPECT_TRUE(bar->isHidden());
    // The bar is driven by the text itself: a number, a slash and a total, whatever words stand
    // before them. "9 / 16" sets the value 9 with a maximum of 16, and the English line works the
    // same way.
    const struct {
        QString line;
        int value;
    } steps[] = {{QStringLiteral("查找机箱号:1 / 16"), 1},
                 {QStringLiteral("查找机箱号:9 / 16"), 9},
                 {QStringLiteral("Searching box: 16 / 16"), 16}};
    for (const auto& step : steps) {
        box.SetSecondLine(step.line);
        EXPECT_FALSE(bar->isHidden()) << step.line.toStdString();
        EXPECT_EQ(bar->maximum(), 16);
        EXPECT_EQ(bar->value(), step.value);
    }
    // The bar stays inside the box, between the second line and the button.
    const QRect inside(QPoint(0, 0), box.size());
    EXPECT_TRUE(inside.contains(bar->geometry()));
    EXPECT_LE(box.findChild<QLabel*>("LblFind")->geometry().bottom(), bar->geometry().top());
    EXPECT_LE(bar->geometry().bottom(), box.findChild<QPushButton*>("cmdCancel")->geometry().top());
    // A new box starts without the bar of the last one.
    box.ShowBox(QStringLiteral("正在进行平衡，请等待..."), QString());
    EXPECT_TRUE(bar->isHidden());
}

TEST(BalanceDialogTest, StartsUntickedEachTime) {
    BalanceDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("平衡选择窗"));
    EXPECT_FALSE(d.Choice().onlySelected);
    EXPECT_FALSE(d.Choice().showResult);
    // Choice reads the boxes at the time of the call, so the tick shows up without the dialog
    // being closed.
    d.findChild<QCheckBox*>("Check2")->setChecked(true);
    EXPECT_TRUE(d.Choice().showResult);
    EXPECT_NE(d.findChild<QPushButton*>("CmdBalance"), nullptr);
    EXPECT_NE(d.findChild<QPushButton*>("Command1"), nullptr);
}

TEST(SplashWindowTest, CountsDownAndClosesAtZeroOrOnAKey) {
    SplashWindow s(nullptr, 5);
    s.show();
    // Tick is called by hand, so nothing waits for real seconds. From 5, four ticks give 4, 3, 2
    // and 1 with the window still open, and the fifth reaches 0 and closes it.
    for (int expect = 4; expect >= 1; --expect) {
        s.Tick();
        EXPECT_EQ(s.Remaining(), expect);
        EXPECT_TRUE(s.isVisible());
    }
    s.Tick();
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_FALSE(s.isVisible());

    SplashWindow k(nullptr, 5);
    k.show();
    QTest::keyClick(&k, Qt::Key_Space);
    EXPECT_FALSE(k.isVisible());
    // A key ends the splash with the accepted result even though the countdown has not begun.
    EXPECT_EQ(k.result(), QDialog::Accepted);
}

TEST(HelpWindowTest, FindsKeywordsInTheUserGuide) {
    HelpWindow w;
    EXPECT_TRUE(w.GuideText().contains(QStringLiteral("平衡")));
    // Search gives the number of hits and leaves a hit selected, so both are checked. The words
    // must stay in the guide: rewording it can fail this test without any change to the code.
    for (const char* k : {"平衡", "查找机箱", "模拟线路", "曲线", "导出"}) {
        SCOPED_TRACE(k);
        EXPECT_GT(w.Search(QString::fromUtf8(k)), 0);
        EXPECT_EQ(w.SelectedText(), QString::fromUtf8(k));
    }
    EXPECT_EQ(w.Search(QStringLiteral("不存在的关键字xyz")), 0);
    EXPECT_EQ(w.Search(QString()), 0);
}

using ExitTest = MainWindowTest;

TEST_F(ExitTest, ExitAfterAFailedPortWritesTheConfigurationSilently) {
    transport->SetOpenFails(true);
    Start();
    // Drops whatever the start with a failing port has reported, so the last check counts the
    // messages of the exit alone.
    panel->messages.clear();
    window->ExitCommand();
    EXPECT_TRUE(QFileInfo::exists(ConfigFilePath(ctx)));
    EXPECT_TRUE(panel->messages.empty());
}

}  // namespace
}  // namespace zt::test
