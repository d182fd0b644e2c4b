// Start-up, the first search, the grid layout rules, the toolbar and closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include "main_fixture.h"
#include "model/config_file.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"
#include "ui/curves/curves_entry.h"
#include "ui/main/lamp_grid.h"
#include "ui/main/message_log.h"
#include "ui/main/sampling_panel.h"
#include "ui/main/wait_box.h"

namespace zt::test {
namespace {

using MainWindowStart = MainWindowTest;

// Drives a complete main window through start-up, box search, grid, toolbar, curve window and
// closing, and checks what the operator would see next to the state in ctx. Each test sets up its
// conditions first, such as boxes, a bad folder or a damaged file, because Start() already runs
// the first search. Later steps go through the window's commands, menu items or real mouse events,
// while the script panel gathers the messages. Box addresses count from 0 in the code and from 1
// in the labels.
TEST_F(MainWindowStart, StartsWithNoConfigurationAndNoSettings) {
    Start();
    EXPECT_EQ(ctx.ComPortNo, 1);
    EXPECT_EQ(transport->SelectedPort(), 1);
    EXPECT_EQ(QFileInfo(ctx.TestFileName).fileName(), QStringLiteral("Temp.tst"));
    EXPECT_EQ(QFileInfo(ctx.TestFileName).absolutePath(),
              QFileInfo(ctx.DataFolder).absoluteFilePath());
    EXPECT_EQ(ctx.WorkingBoxCount, 0);
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
    EXPECT_TRUE(ctx.DefinedFile.isEmpty());
    EXPECT_EQ(ctx.DotString, QStringLiteral("0"));
    EXPECT_EQ(window->WindowCaption(), QStringLiteral("ZT4610静态应变测量系统 "));
    // The search at the first activation found nothing, and says where it asked.
    EXPECT_EQ(window->StatusText(),
              QStringLiteral(
                  "未发现任何机箱：COM1（/dev/ttyS0）无应答，请检查端口设置、连线和机箱电源。"));
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：应变值"));
    EXPECT_TRUE(window->MenuItem("ShowContents(0)")->isChecked());
    EXPECT_TRUE(QFileInfo::exists(ctx.DataFolder + QStringLiteral("/Temp")));
    // An entry may be missing or merely hidden; both count as an empty list of recent files. The
    // null test comes first to protect the call.
    for (int k = 0; k <= 4; ++k)
        EXPECT_FALSE(window->MenuItem(QStringLiteral("mnuRecentFile(%1)").arg(k)) &&
                     window->MenuItem(QStringLiteral("mnuRecentFile(%1)").arg(k))->isVisible());
    for (int jh = 0; jh < 16; ++jh)
        EXPECT_EQ(window->Lamps()->Lamp(jh), LampColour::Grey);
    EXPECT_TRUE(window->Toolbar()->isEnabled());
    // No box was found, so there is nothing to make a new file for; the next test sees the item
    // enabled once boxes answer.
    EXPECT_FALSE(window->MenuItem("NewFile")->isEnabled());
    EXPECT_TRUE(panel->messages.empty());
}

TEST_F(MainWindowStart, FirstActivationSearchesAndLightsTheLamps) {
    // Balanced lights green and unbalanced red. The box in error answers too, but its lamp stays
    // grey and it gets no row, so three boxes give a count of 2.
    AddBox(0, sim::BoxState::Balanced);
    AddBox(1, sim::BoxState::Unbalanced);
    AddBox(2, sim::BoxState::Error);
    Start();
    EXPECT_EQ(window->Lamps()->Lamp(0), LampColour::Green);
    EXPECT_EQ(window->Lamps()->Lamp(1), LampColour::Red);
    EXPECT_EQ(window->Lamps()->Lamp(2), LampColour::Grey);
    EXPECT_EQ(ctx.WorkingBoxCount, 2);
    EXPECT_EQ(window->Grid()->TextMatrix(1, 0), QStringLiteral("1_00"));
    EXPECT_EQ(window->Grid()->TextMatrix(2, 0), QStringLiteral("2_00"));
    EXPECT_TRUE(window->Grid()->TextMatrix(3, 0).isEmpty());
    EXPECT_TRUE(window->MenuItem("NewFile")->isEnabled());
    EXPECT_TRUE(window->Sampling()->findChild<QWidget*>("FrameSep(2)")->isEnabled());
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_FALSE(window->Wait()->isVisible());
    EXPECT_EQ(window->StatusText(), CompanyText());
    // Later activations search no more.
    line.ClearLog();
    window->OnActivate();
    EXPECT_TRUE(line.Log().empty());
}

TEST_F(MainWindowStart, ASearchThatFindsNoBoxNamesThePortsDevice) {
    // Maps COM3 to another device, so the message has to look up the setting to name it.
    settings->SetPortDevice(3, QStringLiteral("/dev/ttyUSB0"));
    AddBox(0, sim::BoxState::Error);  // answers, but as no box a search would take
    Start();
    // The scripted operator picks port 3 for the search that follows.
    panel->ports.push_back({true, 3});
    window->FindBoxesCommand();
    EXPECT_EQ(ctx.WorkingBoxCount, 0);
    EXPECT_TRUE(
        window->StatusText().startsWith(QStringLiteral("未发现任何机箱：COM3（/dev/ttyUSB0）")))
        << window->StatusText().toStdString();
    EXPECT_FALSE(window->Wait()->isVisible());

    // A later search that finds a box leaves the status bar to its own texts.
    AddBox(1);
    // Clears away the failure text of the first search, which would otherwise still stand there
    // and hide whether the second one wrote it again.
    window->SetStatusText(CompanyText());
    panel->ports.push_back({true, 3});
    window->FindBoxesCommand();
    EXPECT_EQ(ctx.WorkingBoxCount, 1);
    EXPECT_EQ(window->StatusText(), CompanyText());
}

TEST_F(MainWindowStart, AFailedPortIsReportedAndNoSearchRuns) {
    transport->SetOpenFails(true);
    // A box that a search would find: the count of 0 below shows that none ran.
    AddBox(0);
    Start();
    EXPECT_FALSE(ctx.LinkOpen);
    EXPECT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(ctx.WorkingBoxCount, 0);
    EXPECT_TRUE(window->Toolbar()->isEnabled());
}

TEST_F(MainWindowStart, ADataFolderThatCannotBeMadeIsReported) {
    // A plain file stands where the parent folder should be, so creating the folder fails whatever
    // rights the test runs with.
    QFile blocker(Path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    ctx.DataFolder = blocker.fileName() + QStringLiteral("/data");
    Start();
    // Guards the access to messages[0] below.
    ASSERT_FALSE(panel->messages.empty());
    EXPECT_TRUE(panel->messages[0].text.startsWith(QStringLiteral("无法建立数据文件夹:\r")));
    EXPECT_TRUE(panel->messages[0].text.contains(QStringLiteral("blocker/data")));
}

TEST_F(MainWindowStart, ADamagedConfigurationFileIsReported) {
    // The start-up has not run yet, so the folder for the damaged file must be made here.
    ASSERT_TRUE(QDir().mkpath(ctx.DataFolder));
    QFile config(ctx.DataFolder + QStringLiteral("/4610.ztc"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("not a configuration file");
    // Closed before Start(), so that the whole content is on disk when the window reads it.
    config.close();
    Start();
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_TRUE(panel->messages[0].text.startsWith(QStringLiteral("配置文件已损坏")));
}

TEST_F(MainWindowStart, NoticesGoToTheMessageListUntilCleared) {
    Start();
    MessageLog* log = window->Messages();
    EXPECT_FALSE(log->isVisible());
    const QDateTime at(QDate(2024, 3, 2), QTime(3, 4, 5));
    // Sent straight to the window's panel, in the order time, box number, text. The list shows the
    // carriage return and the blank after it as a single space.
    window->WidgetPanel().ShowNotice(
        {at, 2, QStringLiteral("2号机传送采样数据错误\r 错误代码：4")});
    // Box number 0 stands for no box and leaves the second column empty.
    window->WidgetPanel().ShowNotice({at.addSecs(60), 0, QStringLiteral("命令无法发送")});
    ASSERT_EQ(log->Count(), 2);
    EXPECT_EQ(log->Entry(0),
              (QStringList{QStringLiteral("2024-03-02 03:04:05"), QStringLiteral("2"),
                           QStringLiteral("2号机传送采样数据错误 错误代码：4")}));
    EXPECT_EQ(log->Entry(1).value(1), QString());  // a notice that names no box
    // The main window is not shown in this test, so isVisible() would be false in any case;
    // isHidden() tells whether the list itself was hidden.
    EXPECT_FALSE(log->isHidden());
    EXPECT_EQ(window->StatusText(), QStringLiteral("命令无法发送"));
    EXPECT_TRUE(panel->messages.empty());  // nobody has to click anything
    log->findChild<QPushButton*>(QStringLiteral("CmdClearMessages"))->click();
    EXPECT_EQ(log->Count(), 0);
    EXPECT_TRUE(log->isHidden());
}

using MainWindowGrid = MainWindowTest;

TEST_F(MainWindowGrid, LabelsBoxRowsAndMovesTheSelectionMark) {
    AddBox(0);
    AddBox(1);
    AddBox(4);
    Start();
    FlexGrid* g = window->Grid();
    // A header row and 16 box rows, a label column and 10 measuring points. The rows stay when
    // fewer boxes work; their labels are then empty.
    EXPECT_EQ(g->Rows(), 17);
    EXPECT_EQ(g->Cols(), 11);
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("机号_测点"));
    EXPECT_EQ(g->TextMatrix(0, 10), QStringLiteral("测点10"));
    // Rows follow the list of working boxes without gaps: address 4 stands in row 3 as 5_00.
    const QStringList labels = {g->TextMatrix(1, 0), g->TextMatrix(2, 0), g->TextMatrix(3, 0)};
    EXPECT_EQ(labels, (QStringList{"1_00", "2_00", "5_00"}));
    for (int r = 4; r < 17; ++r)
        EXPECT_TRUE(g->TextMatrix(r, 0).isEmpty()) << r;

    // The argument is the grid row, and the selection keeps that position, not the box address.
    window->GridDoubleClicked(2);
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("△2_00"));
    EXPECT_EQ(ctx.SelectedBoxPos, 2);
    // A second double-click on the marked row takes the mark away.
    window->GridDoubleClicked(2);
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("2_00"));
    window->GridDoubleClicked(2);
    // Only one row can carry the mark: marking row 3 clears row 2.
    window->GridDoubleClicked(3);
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("2_00"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("△5_00"));
    // A row below the boxes designates none.
    window->GridDoubleClicked(9);
    for (int r = 1; r <= 3; ++r)
        EXPECT_FALSE(g->TextMatrix(r, 0).startsWith(QStringLiteral("△")));
}

TEST_F(MainWindowGrid, RosetteModeTakesOneRowPerRosetteAndIgnoresDoubleClicks) {
    AddBox(0);
    Start();
    // Twenty rosettes on the one box give 20 rows, 21 with the header.
    for (int k = 0; k < 20; ++k)
        ctx.BoxTable[0].RosetteType[static_cast<size_t>(k)] = 2;
    window->ChooseDisplayMode(2);
    FlexGrid* g = window->Grid();
    EXPECT_EQ(g->Rows(), 21);
    EXPECT_EQ(g->Cols(), 8);
    // These rows no longer fit the fixed layout, so the scroll bar is on in this mode and off
    // again in the others that show 17 rows.
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("ε1(με)"));
    window->GridDoubleClicked(1);
    // The row is now a rosette and no longer a box, so a double-click must select nothing.
    EXPECT_EQ(ctx.SelectedBoxPos, 0);
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：应变花"));
    window->ChooseDisplayMode(0);
    EXPECT_EQ(g->Rows(), 17);
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MainWindowGrid, CellSizesFollowTheGridSizeInTwips) {
    AddBox(0);
    Start();
    FlexGrid* g = window->Grid();
    // The grid's size in twips, less 120, is shared out evenly. A width of 11120 gives 11 columns
    // of 1000, a height of 5220 gives 17 rows of 300.
    const int w = PixelsToTwips(g->width());
    const int h = PixelsToTwips(g->height());
    // The label column and the header row take the same size as the value cells.
    for (int c = 0; c < g->Cols(); ++c)
        EXPECT_EQ(g->ColWidth(c), qRound((w - 120) / 11.0)) << c;
    for (int r = 0; r < g->Rows(); ++r)
        EXPECT_EQ(g->RowHeight(r), qRound((h - 120) / 17.0)) << r;
}

// The operator marks a box by double-clicking its row, on a value or on the label that
// carries the mark.
TEST_F(MainWindowGrid, DoubleClicksOnAValueOrALabelMarkTheirRow) {
    AddBox(0);
    AddBox(1);
    AddBox(4);
    Start();
    window->show();
    FlexGrid* g = window->Grid();
    // Lets the layout settle, since the click positions below are read from the laid-out cells.
    QCoreApplication::processEvents();
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->ViewportCellRect(3, 4).center());
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("△5_00"));
    QWidget* labels = g->verticalHeader()->viewport();
    // The header counts its sections from 0 without the header row, so section 1 is grid row 2.
    // Half the row height puts the click in the middle of the label.
    const int row2 = g->verticalHeader()->sectionViewportPosition(1) + g->rowHeight(1) / 2;
    QTest::mouseDClick(labels, Qt::LeftButton, {}, QPoint(labels->width() / 2, row2));
    // A click on the label column must reach the same handling as one on a value, and move the
    // mark from row 3.
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("△2_00"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("5_00"));
    EXPECT_EQ(ctx.SelectedBoxPos, 2);
}

TEST_F(MainWindowGrid, TooSmallAWindowIsEnlargedAgain) {
    Start();
    window->show();
    // Far below the least size, in both directions.
    window->resize(50, 10);
    QCoreApplication::processEvents();
    const int panelW = window->findChild<QWidget*>("PanelControl")->width();
    // The width must leave room for the control panel plus 270 twips; the height must be at least
    // 400 twips.
    EXPECT_GE(window->width(), panelW + TwipsToPixels(270));
    EXPECT_GE(window->height(), TwipsToPixels(400));
}

TEST_F(MainWindowGrid, TheRightButtonOpensTheDisplayMenu) {
    Start();
    window->show();
    FlexGrid* g = window->Grid();
    auto* menu = window->findChild<QMenu*>("mnuShow");
    ASSERT_NE(menu, nullptr);
    // Over a value, a row label and the header row alike.
    for (QWidget* part :
         {g->viewport(), g->verticalHeader()->viewport(), g->horizontalHeader()->viewport()}) {
        // The press alone has to open the menu, and without waiting for a choice: a menu run in
        // its own event loop would hold the test here.
        QTest::mousePress(part, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(menu->isVisible()) << part->parentWidget()->metaObject()->className();
        // Closed again, so that the next part's check cannot pass on this menu.
        menu->hide();
    }
}

using MainWindowCommands = MainWindowTest;

TEST_F(MainWindowCommands, ToolbarKeysAreMatchedWithoutRegardToCase) {
    Start();
    window->RunToolbarKey(QStringLiteral("showstress"));
    EXPECT_EQ(ctx.DisplayMode, DisplayModeCode::Stress);
    EXPECT_TRUE(window->ToolButton("ShowStress")->isChecked());
    window->RunToolbarKey(QStringLiteral("ShowMeasure"));
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：测量值"));
    // No test file has been defined, so the curve command warns instead of opening its window.
    window->RunToolbarKey(QStringLiteral("showgraph"));
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].text,
              QStringLiteral("注意:未定义测试文件名称,数据未保存!\r不能进行图形方式显示!"));
    EXPECT_EQ(panel->messages[0].title, QStringLiteral("警告"));
    EXPECT_FALSE(ctx.CurveShown);
    // A refused command must leave the button released, in step with CurveShown.
    EXPECT_FALSE(window->ToolButton("ShowGraph")->isChecked());
    window->RunToolbarKey(QStringLiteral("NoSuchKey"));
    // An unknown key is ignored without a message; the one counted is still the warning from
    // before.
    EXPECT_EQ(panel->messages.size(), 1u);
}

TEST_F(MainWindowCommands, ToolbarAndStatusBarCanBeHidden) {
    Start();
    // Children of a window that is not shown are never visible, so the checks below need it on
    // screen.
    window->show();
    window->MenuItem("gongju")->trigger();
    EXPECT_FALSE(window->MenuItem("gongju")->isChecked());
    EXPECT_FALSE(window->Toolbar()->isVisible());
    window->MenuItem("gongju")->trigger();
    EXPECT_TRUE(window->Toolbar()->isVisible());
    window->MenuItem("Statu")->trigger();
    EXPECT_FALSE(window->findChild<QWidget*>("StatusBar1")->isVisible());
}

TEST_F(MainWindowCommands, ActivationAfterASampleDisablesSaveAsPrintAndExport) {
    Start();
    // Set by hand in place of a real pass; the activation that follows reads it.
    ctx.FreshSampleFlag = true;
    window->OnActivate();
    for (const char* name : {"SaveAs", "FilePrint", "TransToText"})
        EXPECT_FALSE(window->MenuItem(name)->isEnabled()) << name;
}

TEST_F(MainWindowCommands, CloseIsRefusedWhileBusyYetTheConfigurationIsWritten) {
    Start();
    window->show();
    // A changed port, whose arrival in the settings proves that the refused close still saved.
    ctx.ComPortNo = 3;
    ctx.BusyFlag = true;
    // close() returns false when the window rejects the request; the busy flag alone is the reason
    // here.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QFileInfo::exists(ConfigFilePath(ctx)));
    EXPECT_EQ(settings->ComPort(), 3);
    ctx.BusyFlag = false;
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(line.Box(0).Remote());
}

}  // namespace
}  // namespace zt::test

namespace zt::test {
namespace {

using MainWindowCurves = MainWindowTest;

TEST_F(MainWindowCurves, TheCurveCommandOpensAndClosesTheCurveWindow) {
    AddBox(0);
    Start();
    // The curve command needs a named test file, so the answer for the file dialog is queued
    // before NewFileCommand() asks for it.
    dialogs.fileNames.push_back(Path("c.TST"));
    window->NewFileCommand();
    window->RunToolbarKey(QStringLiteral("ShowGraph"));
    ASSERT_NE(window->CurveWindow(), nullptr);
    EXPECT_TRUE(ctx.CurveShown);
    EXPECT_TRUE(window->CurveWindow()->isVisible());
    EXPECT_TRUE(window->ToolButton("ShowGraph")->isChecked());
    EXPECT_TRUE(window->MenuItem("ShowGraph")->isChecked());
    // Its own close box releases the button and the check mark at once.
    window->CurveWindow()->close();
    EXPECT_FALSE(ctx.CurveShown);
    EXPECT_FALSE(window->ToolButton("ShowGraph")->isChecked());
    EXPECT_FALSE(window->MenuItem("ShowGraph")->isChecked());
    // The item works as a switch. Had the close box left CurveShown set, this trigger would close
    // instead of open.
    window->MenuItem("ShowGraph")->trigger();
    EXPECT_TRUE(window->CurveWindow()->isVisible());
    window->MenuItem("ShowGraph")->trigger();
    // The curve window is only hidden, not deleted, so the pointer can still be asked after it
    // closed.
    EXPECT_FALSE(window->CurveWindow()->isVisible());
    EXPECT_FALSE(ctx.CurveShown);
}

TEST_F(MainWindowCurves, TheParameterCommandsWarnWithoutBoxes) {
    Start();
    window->ParameterCommand(3);
    // Without a working box the command ends in a single warning.
    EXPECT_EQ(panel->messages.size(), 1u);
}

}  // namespace
}  // namespace zt::test
