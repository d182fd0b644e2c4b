// The titles the windows and boxes carry, and the file-type lists of the test file
// dialogs: each shows its text once, with nothing of Qt's appended.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>

#include "main_fixture.h"
#include "ui/main/balance_dialog.h"
#include "ui/main/port_dialog.h"
#include "ui/main/wait_box.h"
#include "ui/main/window_panel.h"

namespace zt::test {
namespace {

using WindowTitles = MainWindowTest;

TEST_F(WindowTitles, EveryWindowCarriesItsOwnTitleAlone) {
    Start();
    // A display name of the application would be appended to every title by the window
    // system ("平衡选择窗 — ZT4610静态应变测量系统"); the start-up must not set one.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());

    struct Silent : OperatorPanel {
        MsgAnswer ShowMessage(const Message&) override { return MsgAnswer::Ok; }
    } silent;
    BalanceDialog balance;
    PortDialog port(1, transport.get(), settings.get(), silent);
    const struct {
        const QWidget* window;
        QString title;
    } cases[] = {
        {window.get(), QStringLiteral("ZT4610静态应变测量系统 ")},
        {window->Wait(), QStringLiteral("请稍候")},
        {&balance, QStringLiteral("平衡选择窗")},
        {&port, QStringLiteral("通讯设置窗口")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.window->windowTitle(), c.title) << c.window->objectName().toStdString();
}

TEST_F(WindowTitles, AMessageWithoutATitleCarriesTheProgramsTitleOnce) {
    const struct {
        QString title;
        QString shown;
    } cases[] = {
        {QString(), QStringLiteral("ZT4610静态应变测量系统 ")},
        {QStringLiteral("警告"), QStringLiteral("警告")},
    };
    for (const auto& c : cases) {
        QMessageBox box;
        SetUpMessageBox(box, {QStringLiteral("读文件错误！"), c.title, MsgIcon::Information,
                              MsgButtons::Ok, MsgAnswer::Ok});
        EXPECT_EQ(box.windowTitle(), c.shown);
    }
}

// What the file-type list of a dialog shows.
QStringList FileTypes(const QFileDialog& dlg) {
    QStringList shown;
    const auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (!combo) return shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    return shown;
}

TEST_F(WindowTitles, TestFileDialogsNameTheFileTypeOnceAndTakeBothLetterCases) {
    QFileDialog open;
    SetUpTestFileDialog(open, true, QStringLiteral("打开测试数据文件"));
    QFileDialog create;
    SetUpTestFileDialog(create, false, QStringLiteral("建立新的测试文件"));
    QFileDialog saveAs;
    SetUpSaveAsDialog(saveAs, QStringLiteral("a.TST"));
    const struct {
        const QFileDialog* dialog;
        QString title;
    } cases[] = {
        {&open, QStringLiteral("打开测试数据文件")},
        {&create, QStringLiteral("建立新的测试文件")},
        {&saveAs, QStringLiteral("保存档案")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dialog->windowTitle(), c.title);
        EXPECT_EQ(FileTypes(*c.dialog), QStringList{QStringLiteral("数据文件（*.TST）")});
        // The dialog still filters by both spellings of the extension.
        EXPECT_TRUE(c.dialog->nameFilters().value(0).endsWith(QStringLiteral("(*.TST *.tst)")));
    }
}

}  // namespace
}  // namespace zt::test
