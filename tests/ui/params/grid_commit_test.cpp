// Editing in the cells of the three grids: which editor opens, what a commit writes into
// which rows and points, and what is refused.

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "grid_commit_fixture.h"

namespace zt::test {
namespace {

// --- Box characteristics ---------------------------------------------------------------

TEST_F(GridCommitTest, BoxGridTextEditorWritesTheBoxAndKeepsTheCurrentCell) {
    // Points are typed from 1 and stored from 0, so 10 is kept as 9. The 1 is taken off before
    // rounding: 2.5 gives 1.5, which becomes 2, whereas rounding first would give 1.
    const struct {
        int col;
        const char* typed;
        std::function<bool(const BoxParams&)> stored;
    } cases[] = {
        {1, "10", [](const BoxParams& b) { return b.FirstPoint == 9; }},
        {1, "2.5", [](const BoxParams& b) { return b.FirstPoint == 2; }},  // 1.5 to even
        {2, "5", [](const BoxParams& b) { return b.LastPoint == 4; }},
        {3, "0.5", [](const BoxParams& b) { return b.BoxScale == 0.5f; }},
    };
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    auto* apply = Find<QPushButton>(QStringLiteral("ComAply"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Disabled by hand before each case, so that each commit has to enable it anew.
        apply->setEnabled(false);
        ClickCell(grid, 2, c.col);
        QWidget* editor = ShownEditor(grid);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("TextJXSet"));
        Enter(editor, QString::fromLatin1(c.typed));
        EXPECT_TRUE(c.stored(Box(2)));
        // The cell keeps the typed text, even 2.5, where the stored value is already rounded.
        EXPECT_EQ(grid->TextMatrix(2, c.col), QString::fromLatin1(c.typed));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_TRUE(apply->isEnabled());
        ClickCell(grid, 1, 1);  // move away, so that the next case opens the editor again
    }
    EXPECT_EQ(Box(0).FirstPoint, 0);
}

// An empty text counts as zero and is refused with the same message as 0, for the points as well
// as for the scale.
TEST_F(GridCommitTest, BoxGridRefusesPointsOutside1To10AndAZeroScale) {
    const Refusal cases[] = {
        {1, "11", "输入非法，合理设置为1至10"},
        {1, "0", "输入非法，合理设置为1至10"},
        {2, "", "输入非法，合理设置为1至10"},
        {3, "0", "输入非法，修正系数不能为零值!"},
        {3, "", "输入非法，修正系数不能为零值!"},
        {3, "10000000000000000000000000000000000000000", "输入数值超出范围!"},
    };
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.typed);
        MsgIcon icon{};
        // Types into row 1 and checks the message and the unchanged box. It returns null when no
        // editor opened, so the pointer is asserted before it is used.
        QWidget* editor = TypeRefused(grid, c, icon);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(icon, MsgIcon::Information);
        // This grid closes its editor on a refusal, and the typed text is not kept for correction.
        EXPECT_FALSE(editor->isVisible());
        // The same cell opens nothing until the operator moves away and back.
        ClickCell(grid, 1, c.col);
        EXPECT_EQ(ShownEditor(grid), nullptr);
        // Leaves the refused cell, so that the click of the next case on row 1 is a change of cell
        // and opens an editor.
        ClickCell(grid, 2, c.col);
    }
}

TEST_F(GridCommitTest, BoxGridOpensNoEditorOnFillerRowsAndOnlyTheListOnModes) {
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    // Three working boxes fill rows 1 to 3, so row 4 is the first filler row.
    ClickCell(grid, 4, 1);
    EXPECT_EQ(ShownEditor(grid), nullptr);
    ClickCell(grid, 3, 6);
    QWidget* editor = ShownEditor(grid);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("Combo1"));
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("TextJXSet"))->isVisible());
}

TEST_F(GridCommitTest, BoxGridModePickWritesTheSelectedRowsEitherWay) {
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    auto* list = Find<QComboBox>(QStringLiteral("Combo1"));
    // Drawn down past the last box row: cut at box row 3.
    ClickCell(grid, 1, 4);
    ClickCell(grid, 7, 4, Qt::ShiftModifier);
    // The index of the picked entry is what gets stored, and columns 4 to 7 stand for BridgeMode 0
    // to 3. Entry 2 in column 4 therefore sets BridgeMode[0] to 2 in all three boxes.
    Pick(list, 2);
    for (const int jh : {0, 2, 5})
        EXPECT_EQ(Box(jh).BridgeMode[0], 2) << jh;
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("方式三"));
    EXPECT_EQ(grid->TextMatrix(4, 4), QString());
    // After a pick the grid has no current data row, unlike after a text commit in this grid,
    // which stays on its row.
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_FALSE(list->isVisible());
    // Drawn up from row 3 to row 2: boxes 2 and 5 only.
    ClickCell(grid, 3, 7);
    ClickCell(grid, 2, 7, Qt::ShiftModifier);
    Pick(list, 4);
    // Row 1 lies outside the selection, so box 0 keeps its mode. A commit that ran from the anchor
    // row downwards would miss box 2.
    EXPECT_EQ(Box(0).BridgeMode[3], 0);
    EXPECT_EQ(Box(2).BridgeMode[3], 4);
    EXPECT_EQ(Box(5).BridgeMode[3], 4);
}

// The selection starts at row 3 and ends at row 1, so the commit has to order the two ends itself.
// The typed 3 is stored as 2 in each box.
TEST_F(GridCommitTest, BoxGridTextCommitCoversTheSelection) {
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    ClickCell(grid, 3, 1);
    ClickCell(grid, 1, 1, Qt::ShiftModifier);
    Enter(Find<QWidget>(QStringLiteral("TextJXSet")), QStringLiteral("3"));
    for (const int jh : {0, 2, 5})
        EXPECT_EQ(Box(jh).FirstPoint, 2) << jh;
}

// --- Bridge and specimen ---------------------------------------------------------------

TEST_F(GridCommitTest, BridgeCompactCommitWritesEveryPointOfTheRowsBox) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    // Slot 60 lies behind the editable points. A commit that filled the whole array would
    // overwrite this marker.
    Box(2).GaugeRes[60] = 7;
    ClickCell(grid, 2, 1);
    Enter(ShownEditor(grid), QStringLiteral("350"));
    // The resistance is stored a hundredfold: 350 becomes 35000, and the untouched 12000 of box 0
    // stands for 120.
    EXPECT_TRUE(AllEntries(Box(2).GaugeRes, 35000.0f));
    EXPECT_EQ(Box(2).GaugeRes[60], 7.0f);
    EXPECT_EQ(Box(0).GaugeRes[0], 12000.0f);
    // The cell shows the text as typed until the rebuild further down formats the stored value as
    // 350.0.
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("350"));
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(ShownEditor(grid), nullptr);
    ClickOption(window_.get(), 0);  // rebuild
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("350.0"));
}

TEST_F(GridCommitTest, BridgeExpandedCommitWritesOnePointOfTheChosenBox) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickOption(window_.get(), 1);
    auto* work = Find<QComboBox>(QStringLiteral("WorkCombo"));
    ASSERT_TRUE(work->isEnabled());
    work->setCurrentIndex(1);
    // Emitted by hand because setCurrentIndex alone does not emit activated. Index 1 chooses box
    // 2, the second working box.
    emit work->activated(1);
    ClickCell(grid, 7, 3);
    Enter(ShownEditor(grid), QStringLiteral("2.08"));
    // The factor is stored a thousandfold, so 2.08 becomes 2080, and row 7 is point index 6. The
    // neighbouring point and the same point of box 0 keep 2000.
    EXPECT_EQ(Box(2).GaugeFactor[6], 2080.0f);
    EXPECT_EQ(Box(2).GaugeFactor[5], 2000.0f);
    EXPECT_EQ(Box(0).GaugeFactor[6], 2000.0f);
    EXPECT_EQ(grid->TextMatrix(7, 3), QStringLiteral("2.08"));
    // Choosing the box again fills the grid from the table, which shows that the value was stored
    // and not only written into the cell.
    emit work->activated(1);
    EXPECT_EQ(grid->TextMatrix(7, 3), QStringLiteral("2.08"));
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("2.000"));
}

TEST_F(GridCommitTest, BridgeRefusesZerosAndKeepsTheEditorOpen) {
    const Refusal cases[] = {
        {1, "0", "应变片电阻不能为0值!"},
        {1, "", "应变片电阻不能为0值!"},
        {3, "0.0", "灵敏度系数不能为0值!"},
        {4, "0", "弹性模量不能为0值!"},
        {5, "", "泊松比不能为0值!"},
        {3, "100000000000000000000000000000000000000", "输入数值超出范围!"},
        // Not zero as typed, but zero in the float.
        {4, "0.00000000000000000000000000000000000000000000000001", "弹性模量不能为0值!"},
    };
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    panel_.answers = {MsgAnswer::Cancel};  // either answer just closes the box
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.typed);
        MsgIcon icon{};
        QWidget* editor = TypeRefused(grid, c, icon);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(icon, MsgIcon::Critical);
        EXPECT_EQ(panel_.messages.back().buttons, MsgButtons::OkCancel);
        // The editor stays open with the refused text in it, so the operator can correct it in
        // place.
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QString::fromLatin1(c.typed));
        // Moves off the cell so that the next case starts with a fresh editor and not with the
        // refused text.
        ClickCell(grid, 2, c.col);
    }
}

TEST_F(GridCommitTest, BridgeAcceptsLeadResistanceZeroAndEmpty) {
    // Starting from 50 makes the result telling: the empty text must write a zero into every
    // point, where the other columns would refuse it.
    Box(0).LeadRes.fill(50);
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 1, 2);
    Enter(ShownEditor(grid), QString());
    EXPECT_TRUE(AllEntries(Box(0).LeadRes, 0.0f));
    ClickCell(grid, 1, 4);
    Enter(ShownEditor(grid), QStringLiteral("2.06"));
    EXPECT_TRUE(AllEntries(Box(0).Modulus, 2.06f));
    EXPECT_TRUE(panel_.messages.empty());
}

// The first selection runs upwards over all three boxes. The second runs from row 2 to row 8 and
// is cut at row 3, so it reaches boxes 2 and 5 but neither box 0 nor the blank row 4.
TEST_F(GridCommitTest, BridgeSelectionsDrawnEitherWayAreCutAtTheLastBoxRow) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 3, 5);
    ClickCell(grid, 1, 5, Qt::ShiftModifier);
    Enter(ShownEditor(grid), QStringLiteral("0.3"));
    for (const int jh : {0, 2, 5})
        EXPECT_TRUE(AllEntries(Box(jh).Poisson, 0.3f)) << jh;
    ClickCell(grid, 2, 1);
    ClickCell(grid, 8, 1, Qt::ShiftModifier);
    Enter(ShownEditor(grid), QStringLiteral("350"));
    EXPECT_EQ(Box(0).GaugeRes[0], 12000.0f);
    EXPECT_TRUE(AllEntries(Box(2).GaugeRes, 35000.0f));
    EXPECT_TRUE(AllEntries(Box(5).GaugeRes, 35000.0f));
    EXPECT_EQ(grid->TextMatrix(4, 1), QString());
}

TEST_F(GridCommitTest, SelectionsDrawnWithTheMouseOrTheKeyboardAffectTheSameRows) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    // Dragged from row 3 up to row 1.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->ViewportCellRect(3, 5).center());
    // The move is built by hand to carry the held left button in its button state, which is what
    // marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(grid->ViewportCellRect(1, 5).center()),
                     grid->viewport()->mapToGlobal(QPointF(grid->ViewportCellRect(1, 5).center())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {},
                        grid->ViewportCellRect(1, 5).center());
    // The row where the drag began stays the current one and RowSel takes the far end, so RowSel
    // may be the smaller of the two.
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->RowSel(), 1);
    Enter(ShownEditor(grid), QStringLiteral("0.3"));
    for (const int jh : {0, 2, 5})
        EXPECT_EQ(Box(jh).Poisson[9], 0.3f) << jh;
    // With the keyboard: Down moves the current cell, Shift+Down draws the selection on.
    ClickCell(grid, 1, 1);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    // Down made row 2 the new start, so the selection covers rows 2 and 3 and the commit leaves
    // box 0 in row 1 alone.
    EXPECT_EQ(grid->RowSel(), 3);
    Enter(ShownEditor(grid), QStringLiteral("350"));
    EXPECT_EQ(Box(0).GaugeRes[0], 12000.0f);
    EXPECT_EQ(Box(2).GaugeRes[0], 35000.0f);
    EXPECT_EQ(Box(5).GaugeRes[0], 35000.0f);
}

TEST_F(GridCommitTest, AnEditorFollowsItsCellWhenTheGridScrolls) {
    // Replaces the three boxes of the fixture by twelve, more than the grid can show at once, so
    // that it has a range to scroll.
    Fresh({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 2, 1);
    QWidget* editor = ShownEditor(grid);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->pos(), grid->CellRect(2, 1).topLeft());
    grid->verticalScrollBar()->setValue(1);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pos(), grid->CellRect(2, 1).topLeft());
    // At the end of the range row 2 is out of view and its editor is hidden but not closed:
    // scrolling back shows it again on its cell.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    EXPECT_FALSE(editor->isVisible());
    grid->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->pos(), grid->CellRect(2, 1).topLeft());
}

TEST_F(GridCommitTest, ModulusEditorCommitsWhenTheSelectionRunsIntoThePoissonColumn) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 1, 4);
    // The selection now covers columns 4 and 5. The open editor belongs to column 4, so the value
    // goes there for both rows, and the Poisson value must stay at 0.28.
    ClickCell(grid, 2, 5, Qt::ShiftModifier);
    Enter(ShownEditor(grid), QStringLiteral("3"));
    EXPECT_TRUE(AllEntries(Box(0).Modulus, 3.0f));
    EXPECT_TRUE(AllEntries(Box(2).Modulus, 3.0f));
    EXPECT_EQ(Box(2).Poisson[0], 0.28f);  // only the editor's column
}

TEST_F(GridCommitTest, NumberEditorsDiscardOtherKeys) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 1, 1);
    auto* edit = qobject_cast<QLineEdit*>(ShownEditor(grid));
    ASSERT_NE(edit, nullptr);
    // The letters, the minus and the blank are dropped while the digits and the point stay, so
    // 1a2-3.5 x leaves 123.5.
    Type(edit, QStringLiteral("1a2-3.5 x"));
    EXPECT_EQ(edit->text(), QStringLiteral("123.5"));
    Type(edit, QStringLiteral("123456789"));
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));  // at most 8 characters
}

}  // namespace
}  // namespace zt::test
