// Editing in the cells of the channel grid: units typed and picked, the text editors and
// their refusals, the lists, and the status bar hint.

#include <QPushButton>
#include <QTest>

#include "grid_commit_fixture.h"
#include "ui/params/column_table.h"

namespace zt::test {
namespace {

// --- Channel properties ----------------------------------------------------------------

TEST_F(GridCommitTest, ChannelUnitByPickAndByTyping) {
    // The working boxes 0, 2 and 5 fill grid rows 1 to 3, so a commit in row 3 lands in box 5 and
    // one in row 1 in box 0. In this compact view one commit writes every editable point of the
    // box.
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    auto* unit = Find<QComboBox>(QStringLiteral("UnitCombo"));
    ClickCell(grid, 3, 1);
    Pick(unit, 3);
    EXPECT_TRUE(AllEntries(Box(5).Unit, [] {
        UnitText t;
        t.setText(QStringLiteral("MPa"));
        return t;
    }()));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("MPa"));
    // A typed unit is cut at the field's five bytes.
    ClickCell(grid, 1, 1);
    Enter(unit, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(Box(0).Unit[9].text(), QStringLiteral("ABCDE"));
    // With the selection spanning two columns, Enter does nothing.
    ClickCell(grid, 2, 1);
    EXPECT_TRUE(unit->isVisible());
    ClickCell(grid, 2, 2, Qt::ShiftModifier);
    // The combo has to survive the shift click; with a closed editor the unchanged unit below
    // would prove nothing about Enter.
    EXPECT_TRUE(unit->isVisible());
    Enter(unit, QStringLiteral("KN"));
    EXPECT_EQ(Box(2).Unit[0].text(), QStringLiteral("με"));
    EXPECT_TRUE(unit->isVisible());
}

// Losing the focus must not commit, or the text would go into row 1 alone before the selection is
// complete. Return then writes rows 1 to 3, which are boxes 0, 2 and 5.
TEST_F(GridCommitTest, ATypedUnitWaitsForEnterWhileTheSelectionIsDrawn) {
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    auto* unit = Find<QComboBox>(QStringLiteral("UnitCombo"));
    ClickCell(grid, 1, 1);
    Type(unit, QStringLiteral("MPa"));
    ClickCell(grid, 3, 1, Qt::ShiftModifier);  // the combo loses the focus
    EXPECT_EQ(Box(0).Unit[0].text(), QStringLiteral("με"));
    QTest::keyClick(unit, Qt::Key_Return);
    for (const int jh : {0, 2, 5})
        EXPECT_EQ(Box(jh).Unit[7].text(), QStringLiteral("MPa")) << jh;
}

TEST_F(GridCommitTest, ChannelTypedUnitChangeEnablesApply) {
    Open(3);
    auto* apply = Find<QPushButton>(QStringLiteral("ComAply"));
    // Applying first brings the button to its disabled state, so that only the later key press can
    // have enabled it. The press counts before any Enter.
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_FALSE(apply->isEnabled());
    ClickCell(Grid("MSFlexGrid1"), 1, 1);
    EXPECT_FALSE(apply->isEnabled());  // placing the editor is no change
    QTest::keyClicks(Find<QComboBox>(QStringLiteral("UnitCombo")), QStringLiteral("k"));
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(GridCommitTest, ChannelTextEditors) {
    const struct {
        int col;
        const char* typed;
        // A nullptr makes the std::function empty, and the loop tests it as false to take the
        // refusal branch.
        std::function<bool(const BoxParams&)> stored;  // nullptr: refused
        const char* message;
    } cases[] = {
        {2, "1.05", [](const BoxParams& b) { return AllEntries(b.Correction, 1.05f); }, ""},
        {2, "0", nullptr, "修正系数不能为0值!"},
        {2, "", nullptr, "修正系数不能为0值!"},
        {3, "ABCDEFG", [](const BoxParams& b) { return b.Descrip[3].text() == "ABCDE"; }, ""},
        {5, "-12.5", [](const BoxParams& b) { return AllEntries<int16_t>(b.AlarmLimit, -12); }, ""},
        {5, "13.5", [](const BoxParams& b) { return AllEntries<int16_t>(b.AlarmLimit, 14); }, ""},
        {5, "-32768", [](const BoxParams& b) { return b.AlarmLimit[0] == -32768; }, ""},
        {5, "32767", [](const BoxParams& b) { return b.AlarmLimit[0] == 32767; }, ""},
        {5, "32767.6", nullptr, "报警阈值应在-32768至32767之间!"},
        {5, "-40000", nullptr, "报警阈值应在-32768至32767之间!"},
    };
    // Thresholds are rounded to whole numbers with halves going to the even neighbour: -12.5
    // becomes -12 and 13.5 becomes 14. 32767.6 would round to 32768, one more than int16_t holds,
    // so it is refused.
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        panel_.messages.clear();
        // The snapshot covers the whole box, so a refusal that changes some other field is noticed
        // too.
        const BoxParams before = Box(2);
        ClickCell(grid, 2, c.col);
        QWidget* editor = ShownEditor(grid);
        ASSERT_NE(editor, nullptr);
        Enter(editor, QString::fromLatin1(c.typed));
        if (c.stored) {
            EXPECT_TRUE(panel_.messages.empty());
            EXPECT_TRUE(c.stored(Box(2)));
        } else {
            EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
            EXPECT_EQ(Box(2), before);
            // A refused text leaves the editor open, unlike in the box grid, where the refusal
            // closes it.
            EXPECT_TRUE(editor->isVisible());
        }
        // Moves to another row so that the next case's click on row 2 enters a new cell and opens
        // its editor.
        ClickCell(grid, 1, c.col);
    }
}

TEST_F(GridCommitTest, ChannelListsShowThePickedTextUntilTheRebuild) {
    // A threshold of 55 is stored beforehand so that column 5 has something to show once the alarm
    // mode is on.
    Box(0).AlarmLimit.fill(55);
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    ClickCell(grid, 1, 4);
    Pick(Find<QComboBox>(QStringLiteral("AlertCombo")), 1);
    EXPECT_TRUE(AllEntries<uint8_t>(Box(0).AlarmMode, 1));
    ClickCell(grid, 1, 6);
    Pick(Find<QComboBox>(QStringLiteral("DisCombo")), 1);
    EXPECT_TRUE(AllEntries<uint8_t>(Box(0).DisplaySwitch, 1));
    // Choosing the option again rebuilds the grid from the table. Only then does column 5 follow
    // the alarm mode picked above.
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("55"));
    EXPECT_EQ(grid->TextMatrix(1, 6), QStringLiteral("OFF"));
    ClickCell(grid, 1, 4);
    Pick(Find<QComboBox>(QStringLiteral("AlertCombo")), 0);
    // Until the rebuild the cell holds the list entry as it stands, with its leading blanks. The
    // rebuild writes the plain OFF and blanks the threshold, since the alarm is off.
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("   OFF"));
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("OFF"));
    EXPECT_EQ(grid->TextMatrix(1, 5), QString());
}

TEST_F(GridCommitTest, ChannelExpandedEditChangesOnePointAndCompactOverwritesThemAll) {
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    ClickOption(window_.get(), 1);
    auto* work = Find<QComboBox>(QStringLiteral("WorkCombo"));
    work->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it. Index 1 is the second working box, box 2, captioned 3; row 4 is its point 4,
    // stored at index 3.
    emit work->activated(1);
    ASSERT_EQ(grid->TextMatrix(4, 0), QStringLiteral("3-4"));
    ClickCell(grid, 4, 1);
    Enter(Find<QComboBox>(QStringLiteral("UnitCombo")), QStringLiteral("mm"));
    EXPECT_EQ(Box(2).Unit[3].text(), QStringLiteral("mm"));
    EXPECT_EQ(Box(2).Unit[2].text(), QStringLiteral("με"));
    EXPECT_EQ(Box(0).Unit[3].text(), QStringLiteral("με"));
    ClickOption(window_.get(), 0);
    // The compact row shows one text for the whole box, and the differing unit of point 4 does not
    // appear in it. The pick that follows overwrites that point as well.
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("με"));
    ClickCell(grid, 2, 1);
    Pick(Find<QComboBox>(QStringLiteral("UnitCombo")), 2);
    EXPECT_EQ(Box(2).Unit[3].text(), QStringLiteral("mV"));
}

TEST_F(GridCommitTest, SomeEditorsPutTheEnterHintIntoTheStatusBar) {
    const struct {
        int tab;
        const char* grid;
        int col;
        bool hint;
    } cases[] = {
        {1, "MSFlexGrid3", 1, true}, {2, "MSFlexGrid2", 1, true},  {2, "MSFlexGrid2", 3, false},
        {3, "MSFlexGrid1", 1, true}, {3, "MSFlexGrid1", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        Open(c.tab);
        // Cleared after opening, so that only texts caused by the click on the cell are counted.
        panel_.statusTexts.clear();
        ClickCell(Grid(c.grid), 1, c.col);
        EXPECT_EQ(panel_.statusTexts.contains(EnterHint()), c.hint);
    }
}

TEST_F(GridCommitTest, ATextEditorSelectsItsTextAndTheBareSurfaceEmptiesTheHint) {
    Open(3);
    ClickCell(Grid("MSFlexGrid1"), 1, 3);
    auto* edit = Find<QLineEdit>(QStringLiteral("Text2"));
    EXPECT_EQ(edit->text(), QStringLiteral("1- 1 "));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1- 1"));  // without the trailing blank
    panel_.statusTexts.clear();
    // Two pixels in from the lower left corner the pointer is over the window itself and not over
    // a control, which sends one empty text. Moving on over the grid sends nothing more, so the
    // list still has a single entry.
    QTest::mouseMove(window_.get(), QPoint(2, window_->height() - 2));
    EXPECT_EQ(panel_.statusTexts, QStringList{QString()});
    QTest::mouseMove(Grid("MSFlexGrid1")->viewport(), QPoint(5, 5));
    EXPECT_EQ(panel_.statusTexts, QStringList{QString()});
}

}  // namespace
}  // namespace zt::test
