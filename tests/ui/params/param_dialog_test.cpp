// The frame of the parameter dialog: the opening commands, tabs, modes, Apply / OK /
// Cancel / close box, the decimal places, the alarm colours and the test file header.

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include "model/box_table.h"
#include "model/test_file.h"
#include "model/test_file_lock.h"
#include "params_fixture.h"
#include "ui/params/params_entry.h"

namespace zt::test {
namespace {

// Boxes 1 and 4 of the table work here; the dialog shows them as 2 and 5. They are marked after
// the ParamsTest constructor has set the defaults and stopped the others. Row 1 of a compact grid
// is therefore box 1, and row 2 is box 4.
class ParamDialogTest : public ParamsTest {
  protected:
    ParamDialogTest() { Work({1, 4}); }
    BoxParams& Box(int jh) { return ctx_.BoxTable[static_cast<size_t>(jh)]; }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    // Types a gauge resistance for the first box row of the bridge tab.
    void EditGaugeRes(const QString& typed) {
        // The click brings up the cell's editor, which has to be on show before ShownEditor can
        // find it. The edit goes into the table in hundredths: 350 is stored as 35000.
        FlexGrid* grid = Grid("MSFlexGrid2");
        ClickCell(grid, 1, 1);
        Enter(ShownEditor(grid), typed);
    }
    // Counts from 0, whereas Open counts the tabs from 1.
    void SelectTab(int index) {
        Find<QTabBar>(QStringLiteral("TabStrip1"))->setCurrentIndex(index);
    }
};

TEST_F(ParamDialogTest, CommandsWithoutAWorkingBoxWarnAndTheSetupCommandsClearTheFlag) {
    const struct {
        int command;
        const char* warning;
        bool clears;
    } cases[] = {
        {1, "未发现工作机箱，无法继续！\r请执行查找机箱步骤。", false},
        {2, "未发现工作机箱，无法继续！\r请执行查找机箱步骤。", true},
        {3, "未发现工作机箱，无法继续！\r请执行查找机箱步骤。", true},
        {4, "无工作机箱，无法进行下一步!\r请执行查找机箱步骤。", true},
    };
    // Drops the boxes the constructor marked, so that the working list is empty.
    Fresh({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        panel_.messages.clear();
        // Set again each time, because commands 2 to 4 clear it even though no dialog opens.
        ctx_.FreshSampleFlag = true;
        const ParamCommandResult r =
            OpenParameterDialog(nullptr, ctx_, *settings_, panel_, c.command, {});
        EXPECT_FALSE(r.opened);
        ASSERT_EQ(panel_.messages.size(), 1u);
        EXPECT_EQ(panel_.messages[0].text, QString::fromUtf8(c.warning));
        EXPECT_EQ(panel_.messages[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(panel_.messages[0].buttons, MsgButtons::Ok);
        EXPECT_EQ(ctx_.FreshSampleFlag, !c.clears);
    }
}

TEST_F(ParamDialogTest, EachCommandOpensItsTabWithItsGroups) {
    const struct {
        int tab;
        // The page numbers do not follow the tabs: tab 2 shows FrameSet(3) and tab 3 shows
        // FrameSet(2).
        const char* page;
        bool dots, colours, work;
    } cases[] = {
        {1, "FrameSet(1)", true, false, false},
        {2, "FrameSet(3)", false, false, true},
        {3, "FrameSet(2)", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        FrmchSet& dialog = Open(c.tab);
        EXPECT_EQ(Find<QTabBar>(QStringLiteral("TabStrip1"))->currentIndex(), c.tab - 1);
        for (const char* page : {"FrameSet(1)", "FrameSet(2)", "FrameSet(3)"})
            EXPECT_EQ(Find<QWidget>(page)->isVisible(), qstrcmp(page, c.page) == 0) << page;
        EXPECT_EQ(Find<QWidget>(QStringLiteral("DotFrame"))->isVisible(), c.dots);
        EXPECT_EQ(Find<QWidget>(QStringLiteral("AlertFrame"))->isVisible(), c.colours);
        EXPECT_EQ(Find<QWidget>(QStringLiteral("WorkFrame"))->isVisible(), c.work);
        dialog.close();
    }
    // The operator's tab switch arranges the dialog the same way.
    Open(1);
    SelectTab(2);
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("FrameSet(2)"))->isVisible());
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("AlertFrame"))->isVisible());
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("DotFrame"))->isVisible());
}

TEST_F(ParamDialogTest, WorkComboListsTheWorkingBoxesAndFollowsTheMode) {
    Open(2);
    auto* work = Find<QComboBox>(QStringLiteral("WorkCombo"));
    ASSERT_EQ(work->count(), 2);
    EXPECT_EQ(work->itemText(0), QStringLiteral("2号机箱"));
    EXPECT_EQ(work->itemText(1), QStringLiteral("5号机箱"));
    EXPECT_FALSE(work->isEnabled());
    ClickOption(window_.get(), 1);
    EXPECT_TRUE(work->isEnabled());
    EXPECT_EQ(ctx_.GridMode, 1);
    // No box has been picked yet, so the expanded grid starts with the first working box: 2-1 is
    // point 1 of box 2.
    EXPECT_EQ(Grid("MSFlexGrid1")->TextMatrix(1, 0), QStringLiteral("2-1"));
}

TEST_F(ParamDialogTest, AStoredGridModeOutside0And1OpensCompact) {
    // An unknown mode is put back to 0 in the context too, not just in the option buttons, while a
    // stored 1 is kept. Its eleven rows are the header and ten points.
    ctx_.GridMode = 5;
    Open(3);
    EXPECT_EQ(ctx_.GridMode, 0);
    EXPECT_TRUE(Find<QRadioButton>(QStringLiteral("CDOption(0)"))->isChecked());
    EXPECT_EQ(Grid("MSFlexGrid1")->TextMatrix(0, 0), QStringLiteral("机箱号"));
    ctx_.GridMode = 1;
    Open(3);
    EXPECT_TRUE(Find<QRadioButton>(QStringLiteral("CDOption(1)"))->isChecked());
    EXPECT_EQ(Grid("MSFlexGrid1")->Rows(), 11);
}

TEST_F(ParamDialogTest, ApplyThenCancelReturnsToTheApply) {
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    Click("ComAply");
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("ComAply"))->isEnabled());
    // Apply brings BoxTableBackup up to date, and Cancel goes back to that state: the later 500 is
    // lost and 350 remains.
    EXPECT_EQ(ctx_.BoxTableBackup[1].GaugeRes[0], 35000.0f);
    EditGaugeRes(QStringLiteral("500"));
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("ComAply"))->isEnabled());
    Click("ComCel");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Box(1).GaugeRes[0], 35000.0f);
    EXPECT_EQ(ctx_.WorkingBoxCount, 2);
}

TEST_F(ParamDialogTest, TheCloseBoxKeepsEditsButAppliesNothing) {
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    auto* dots = Find<QLineEdit>(QStringLiteral("TextDot"));
    Type(dots, QStringLiteral("3"));
    window_->close();
    EXPECT_EQ(Box(1).GaugeRes[0], 35000.0f);
    // The edit is already in the table, but without Apply the backup keeps the default, 12000 for
    // 120.0.
    EXPECT_EQ(ctx_.BoxTableBackup[1].GaugeRes[0], 12000.0f);
    EXPECT_EQ(ctx_.DotString, QStringLiteral("0"));
    EXPECT_EQ(settings_->DotString(), QStringLiteral("0"));
    (void)settings_->Sync();
    // DotString() answers 0 for a missing key as well, so the file itself is searched to prove
    // that nothing was written.
    QSettings ini(Path(QStringLiteral("settings.ini")), QSettings::IniFormat);
    EXPECT_FALSE(ini.contains(QStringLiteral("Print Set/DotString")));
}

TEST_F(ParamDialogTest, ApplyingAChangedPointRangeMarksThatBoxOnly) {
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    // Changed and set back before Apply: nothing to balance.
    ClickCell(grid, 1, 1);
    Enter(ShownEditor(grid), QStringLiteral("3"));
    ClickCell(grid, 2, 1);
    ClickCell(grid, 1, 1);
    Enter(ShownEditor(grid), QStringLiteral("1"));
    // The range is compared at Apply with the last applied one, so going from 1 to 3 and back to 1
    // counts as no change.
    Click("ComAply");
    EXPECT_EQ(Box(1).NeedBalance, 0);
    EXPECT_FALSE(ctx_.BalanceNeeded);
    EXPECT_EQ(rangeChanges_, 0);
    // Changed and applied: box 1 only.
    ClickCell(grid, 2, 2);
    ClickCell(grid, 1, 2);
    Enter(ShownEditor(grid), QStringLiteral("8"));
    Click("ComAply");
    // The mark falls on the box whose last point went from 10 to 8, and the Apply sends one
    // signal.
    EXPECT_EQ(Box(1).NeedBalance, 1);
    EXPECT_EQ(Box(4).NeedBalance, 0);
    EXPECT_TRUE(ctx_.BalanceNeeded);
    EXPECT_EQ(rangeChanges_, 1);
}

// The typed count becomes that many zeros after the point: 2 gives 0.00. An empty field counts as
// 0, and a leading zero makes no difference, so 03 gives three places. Opening does the reverse
// and reads 3 from 0.000.
TEST_F(ParamDialogTest, DecimalPlacesBecomeTheNumberFormat) {
    const struct {
        const char* typed;
        const char* format;
    } cases[] = {{"0", "0"}, {"", "0"}, {"2", "0.00"}, {"6", "0.000000"}, {"03", "0.000"}};
    ctx_.DotString = QStringLiteral("0.000");
    Open(1);
    auto* dots = Find<QLineEdit>(QStringLiteral("TextDot"));
    EXPECT_EQ(dots->text(), QStringLiteral("3"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(dots, QString::fromLatin1(c.typed));
        Click("ComAply");
        EXPECT_EQ(ctx_.DotString, QString::fromLatin1(c.format));
        EXPECT_EQ(settings_->DotString(), QString::fromLatin1(c.format));
    }
    // The x and the point are dropped during typing, so 15 is left.
    Type(dots, QStringLiteral("1x.5"));
    EXPECT_EQ(dots->text(), QStringLiteral("15"));
}

TEST_F(ParamDialogTest, MoreThanSixDecimalPlacesAreRefusedAndNothingIsApplied) {
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    SelectTab(0);
    auto* dots = Find<QLineEdit>(QStringLiteral("TextDot"));
    // Twenty digits do not fit a 64-bit integer, so this also checks that an overflowing number is
    // refused and not read as a small one.
    Type(dots, QStringLiteral("99999999999999999999"));
    Click("ComOk");
    EXPECT_TRUE(window_->isVisible());
    ASSERT_EQ(panel_.messages.size(), 1u);
    EXPECT_EQ(panel_.messages[0].text, QStringLiteral("测试结果小数点后有效位数只能为0至6!"));
    // The places are checked before anything is stored: the pending gauge resistance from the
    // other tab has not reached the backup either.
    EXPECT_EQ(ctx_.BoxTableBackup[1].GaugeRes[0], 12000.0f);
    EXPECT_EQ(ctx_.DotString, QStringLiteral("0"));
    // Apply stays on, so that the operator can correct the number and try again.
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("ComAply"))->isEnabled());
    Type(dots, QStringLiteral("1"));
    Click("ComOk");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(ctx_.DotString, QStringLiteral("0.0"));
}

TEST_F(ParamDialogTest, SwatchesTakeThePickedColourAndApplyStoresThem) {
    // The settings hold a colour with red in the lowest byte: 255 is red, 65280 (255 * 256) green
    // and 16711680 (255 * 65536) blue.
    settings_->SetAlertDnColor(65280);
    Open(3);
    auto* apply = Find<QPushButton>(QStringLiteral("ComAply"));
    auto* up = Find<ColorSwatch>(QStringLiteral("UpAlertColor"));
    auto* down = Find<ColorSwatch>(QStringLiteral("DownAlertColor"));
    EXPECT_EQ(up->Colour(), QColor(255, 0, 0));
    EXPECT_EQ(down->Colour(), QColor(0, 255, 0));
    EXPECT_EQ(up->cursor().shape(), Qt::PointingHandCursor);
    // Turns the button off, so that the check below can show whether a cancelled pick turns it on
    // again.
    Click("ComAply");
    pickedColour_.reset();  // the picker is cancelled: nothing changes
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(down->Colour(), QColor(0, 255, 0));
    EXPECT_FALSE(apply->isEnabled());
    pickedColour_ = QColor(0, 0, 255);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(pickerCalls_, 2);
    EXPECT_EQ(up->Colour(), QColor(0, 0, 255));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(settings_->AlertUpColor(), 255u);  // only Apply stores it
    Click("ComOk");
    EXPECT_EQ(settings_->AlertUpColor(), 16711680u);
    EXPECT_EQ(settings_->AlertDnColor(), 65280u);
}

TEST_F(ParamDialogTest, ApplyRewritesTheHeaderOfTheTestFileInUse) {
    // The test in use has a defined file and is being recorded. Its header is first written with
    // the defaults, so the 35000 read back later can come only from the rewrite.
    ctx_.TestFileName = ctx_.DefinedFile = Path(QStringLiteral("test.TST"));
    ctx_.AppState = AppStateCode::Recording;
    ASSERT_TRUE(ctx_.WriteHeader(ctx_).status);
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    Click("ComOk");
    AppContext reread;
    ASSERT_EQ(ReadTestHeader(reread, ctx_.TestFileName), TestFileStatus::Ok);
    EXPECT_EQ(reread.BoxTable[1].GaugeRes[0], 35000.0f);
    EXPECT_EQ(reread.BoxTable[4].GaugeRes[0], 12000.0f);
    EXPECT_TRUE(panel_.messages.empty());
}

TEST_F(ParamDialogTest, WithoutATestInUseNoFileIsWritten) {
    ctx_.TestFileName = Path(QStringLiteral("Temp.tst"));
    // With no defined file there is no test in use, even in the recording state, so Temp.tst must
    // not be created.
    ctx_.DefinedFile.clear();
    ctx_.AppState = AppStateCode::Recording;
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    Click("ComOk");
    EXPECT_FALSE(QFile::exists(ctx_.TestFileName));
}

TEST_F(ParamDialogTest, AHeaderThatCannotBeWrittenIsReported) {
    // The folder does not exist, so the header cannot be written. Apply works straight after
    // opening, without an edit.
    ctx_.TestFileName = ctx_.DefinedFile = Path(QStringLiteral("no/such/folder/test.TST"));
    ctx_.AppState = AppStateCode::Browsing;
    Open(2);
    Click("ComAply");
    ASSERT_EQ(panel_.messages.size(), 1u);
    EXPECT_EQ(panel_.messages[0].text, QStringLiteral("磁盘错误，请检查！"));
}

TEST_F(ParamDialogTest, AFileAnotherWriterHoldsKeepsItsHeaderAndTheHolderIsNamed) {
    ctx_.TestFileName = ctx_.DefinedFile = Path(QStringLiteral("held.TST"));
    ctx_.AppState = AppStateCode::Browsing;
    ASSERT_TRUE(ctx_.WriteHeader(ctx_).status);
    TestDocument::ReleaseWriterLock();  // written here; another holder takes the file
    const auto other = TestFileLock::Take(ctx_.TestFileName, nullptr);
    ASSERT_TRUE(other);
    // The header is read before the attempt and again after it, to show that the held file did not
    // take the 350.
    AppContext before;
    ASSERT_EQ(ReadTestHeader(before, ctx_.TestFileName), TestFileStatus::Ok);
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    Click("ComAply");
    ASSERT_EQ(panel_.messages.size(), 1u);
    // The holder is named by its process id, which is our own because this test took the lock
    // itself.
    EXPECT_TRUE(
        panel_.messages[0].text.contains(QString::number(QCoreApplication::applicationPid())))
        << panel_.messages[0].text.toStdString();
    EXPECT_EQ(panel_.messages[0].icon, MsgIcon::Exclamation);
    AppContext after;
    ASSERT_EQ(ReadTestHeader(after, ctx_.TestFileName), TestFileStatus::Ok);
    EXPECT_EQ(after.BoxTable[1].GaugeRes[0], before.BoxTable[1].GaugeRes[0]);
}

// A QDialog closes on Escape by default; here the window has to stay open with the edit still in
// the table.
TEST_F(ParamDialogTest, EscapeNeitherAppliesNorCancels) {
    Open(2);
    EditGaugeRes(QStringLiteral("350"));
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(Box(1).GaugeRes[0], 35000.0f);
}

}  // namespace
}  // namespace zt::test
