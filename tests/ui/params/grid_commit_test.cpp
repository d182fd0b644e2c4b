// Editing in the cells of the three grids: which editor opens, what a commit writes into
// which rows and points, and what is refused.

#include <QPushButton>
#include <QTest>

#include "params_fixture.h"
#include "ui/params/column_table.h"

namespace zt::test {
namespace {

template <typename T>
bool AllEntries(const std::array<T, kPointSlots>& field, T value) {
    for (int e = 0; e < kEditablePoints; ++e) {
        if (!(field[static_cast<size_t>(e)] == value)) return false;
    }
    return true;
}

class GridCommitTest : public ParamsTest {
  protected:
    GridCommitTest() { Work({0, 2, 5}); }
    BoxParams& Box(int jh) { return ctx_.BoxTable[static_cast<size_t>(jh)]; }
    QString LastMessage() const {
        return panel_.messages.empty() ? QString() : panel_.messages.back().text;
    }
};

// --- Box characteristics ---------------------------------------------------------------

TEST_F(GridCommitTest, BoxGridTextEditorWritesTheBoxAndKeepsTheCurrentCell) {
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
        apply->setEnabled(false);
        ClickCell(grid, 2, c.col);
        QWidget* editor = ShownEditor(grid);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("TextJXSet"));
        Enter(editor, QString::fromLatin1(c.typed));
        EXPECT_TRUE(c.stored(Box(2)));
        EXPECT_EQ(grid->TextMatrix(2, c.col), QString::fromLatin1(c.typed));
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_TRUE(apply->isEnabled());
        ClickCell(grid, 1, 0 + 1);  // move away so the next case opens the editor again
    }
    EXPECT_EQ(Box(0).FirstPoint, 0);
}

TEST_F(GridCommitTest, BoxGridRefusesPointsOutside1To10AndAZeroScale) {
    const struct {
        int col;
        const char* typed;
        const char* message;
    } cases[] = {
        {1, "11", "输入非法，合理设置为1至10"},
        {1, "0", "输入非法，合理设置为1至10"},
        {2, "", "输入非法，合理设置为1至10"},
        {3, "0", "输入非法，修正系数不能为零值!"},
        {3, "", "输入非法，修正系数不能为零值!"},
        {3, "10000000000000000000000000000000000000000", "输入数值超出范围!"},
    };
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
    const BoxParams before = Box(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClickCell(grid, 1, c.col);
        QWidget* editor = ShownEditor(grid);
        ASSERT_NE(editor, nullptr);
        Enter(editor, QString::fromLatin1(c.typed));
        ASSERT_FALSE(panel_.messages.empty());
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(panel_.messages.back().icon, MsgIcon::Information);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(Box(0), before);
        // The same cell opens nothing until the operator moves away and back.
        ClickCell(grid, 1, c.col);
        EXPECT_EQ(ShownEditor(grid), nullptr);
        ClickCell(grid, 2, c.col);
    }
}

TEST_F(GridCommitTest, BoxGridOpensNoEditorOnFillerRowsAndOnlyTheListOnModes) {
    Open(1);
    FlexGrid* grid = Grid("MSFlexGrid3");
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
    Pick(list, 2);
    for (const int jh : {0, 2, 5})
        EXPECT_EQ(Box(jh).BridgeMode[0], 2) << jh;
    EXPECT_EQ(grid->TextMatrix(3, 4), QStringLiteral("方式三"));
    EXPECT_EQ(grid->TextMatrix(4, 4), QString());
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_FALSE(list->isVisible());
    // Drawn up from row 3 to row 2: boxes 2 and 5 only.
    ClickCell(grid, 3, 7);
    ClickCell(grid, 2, 7, Qt::ShiftModifier);
    Pick(list, 4);
    EXPECT_EQ(Box(0).BridgeMode[3], 0);
    EXPECT_EQ(Box(2).BridgeMode[3], 4);
    EXPECT_EQ(Box(5).BridgeMode[3], 4);
}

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
    Box(2).GaugeRes[60] = 7;
    ClickCell(grid, 2, 1);
    Enter(ShownEditor(grid), QStringLiteral("350"));
    EXPECT_TRUE(AllEntries(Box(2).GaugeRes, 35000.0f));
    EXPECT_EQ(Box(2).GaugeRes[60], 7.0f);
    EXPECT_EQ(Box(0).GaugeRes[0], 12000.0f);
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
    emit work->activated(1);
    ClickCell(grid, 7, 3);
    Enter(ShownEditor(grid), QStringLiteral("2.08"));
    EXPECT_EQ(Box(2).GaugeFactor[6], 2080.0f);
    EXPECT_EQ(Box(2).GaugeFactor[5], 2000.0f);
    EXPECT_EQ(Box(0).GaugeFactor[6], 2000.0f);
    EXPECT_EQ(grid->TextMatrix(7, 3), QStringLiteral("2.08"));
    emit work->activated(1);
    EXPECT_EQ(grid->TextMatrix(7, 3), QStringLiteral("2.08"));
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(2, 3), QStringLiteral("2.000"));
}

TEST_F(GridCommitTest, BridgeRefusesZerosAndKeepsTheEditorOpen) {
    const struct {
        int col;
        const char* typed;
        const char* message;
    } cases[] = {
        {1, "0", "应变片电阻不能为0值!"},
        {1, "", "应变片电阻不能为0值!"},
        {3, "0.0", "灵敏度系数不能为0值!"},
        {4, "0", "弹性模量不能为0值!"},
        {5, "", "泊松比不能为0值!"},
        {3,
         "1"
         "00000000000000000000000000000000000000",
         "输入数值超出范围!"},
        {4, "0.00000000000000000000000000000000000000000000000001", "弹性模量不能为0值!"},
    };
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    const BoxParams before = Box(0);
    panel_.answers = {MsgAnswer::Cancel};  // either answer just closes the box
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ClickCell(grid, 1, c.col);
        QWidget* editor = ShownEditor(grid);
        ASSERT_NE(editor, nullptr);
        Enter(editor, QString::fromLatin1(c.typed));
        ASSERT_FALSE(panel_.messages.empty());
        EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(panel_.messages.back().icon, MsgIcon::Critical);
        EXPECT_EQ(panel_.messages.back().buttons, MsgButtons::OkCancel);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Box(0), before);
        ClickCell(grid, 2, c.col);
    }
}

TEST_F(GridCommitTest, BridgeAcceptsLeadResistanceZeroAndEmpty) {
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

TEST_F(GridCommitTest, ModulusEditorCommitsWhenTheSelectionRunsIntoThePoissonColumn) {
    Open(2);
    FlexGrid* grid = Grid("MSFlexGrid2");
    ClickCell(grid, 1, 4);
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
    Type(edit, QStringLiteral("1a2-3.5 x"));
    EXPECT_EQ(edit->text(), QStringLiteral("123.5"));
    Type(edit, QStringLiteral("123456789"));
    EXPECT_EQ(edit->text(), QStringLiteral("12345678"));  // at most 8 characters
}

// --- Channel properties ----------------------------------------------------------------

TEST_F(GridCommitTest, ChannelUnitByPickAndByTyping) {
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
    EXPECT_TRUE(unit->isVisible());
    Enter(unit, QStringLiteral("KN"));
    EXPECT_EQ(Box(2).Unit[0].text(), QStringLiteral("με"));
    EXPECT_TRUE(unit->isVisible());
}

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
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        panel_.messages.clear();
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
            EXPECT_TRUE(editor->isVisible());
        }
        ClickCell(grid, 1, c.col);
    }
}

TEST_F(GridCommitTest, ChannelListsShowThePickedTextUntilTheRebuild) {
    Box(0).AlarmLimit.fill(55);
    Open(3);
    FlexGrid* grid = Grid("MSFlexGrid1");
    ClickCell(grid, 1, 4);
    Pick(Find<QComboBox>(QStringLiteral("AlertCombo")), 1);
    EXPECT_TRUE(AllEntries<uint8_t>(Box(0).AlarmMode, 1));
    ClickCell(grid, 1, 6);
    Pick(Find<QComboBox>(QStringLiteral("DisCombo")), 1);
    EXPECT_TRUE(AllEntries<uint8_t>(Box(0).DisplaySwitch, 1));
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("55"));
    EXPECT_EQ(grid->TextMatrix(1, 6), QStringLiteral("OFF"));
    ClickCell(grid, 1, 4);
    Pick(Find<QComboBox>(QStringLiteral("AlertCombo")), 0);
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
    emit work->activated(1);
    ASSERT_EQ(grid->TextMatrix(4, 0), QStringLiteral("3-4"));
    ClickCell(grid, 4, 1);
    Enter(Find<QComboBox>(QStringLiteral("UnitCombo")), QStringLiteral("mm"));
    EXPECT_EQ(Box(2).Unit[3].text(), QStringLiteral("mm"));
    EXPECT_EQ(Box(2).Unit[2].text(), QStringLiteral("με"));
    EXPECT_EQ(Box(0).Unit[3].text(), QStringLiteral("με"));
    ClickOption(window_.get(), 0);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("με"));
    ClickCell(grid, 2, 1);
    Pick(Find<QComboBox>(QStringLiteral("UnitCombo")), 2);
    EXPECT_EQ(Box(2).Unit[3].text(), QStringLiteral("mV"));
}

TEST_F(GridCommitTest, EditorsPutTheEnterHintIntoTheStatusBar) {
    Open(1);
    ClickCell(Grid("MSFlexGrid3"), 1, 1);
    ASSERT_FALSE(panel_.statusTexts.isEmpty());
    EXPECT_EQ(panel_.statusTexts.back(), EnterHint());
    auto* edit = Find<QLineEdit>(QStringLiteral("TextJXSet"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1"));
    // The dialog's bare surface empties the panel again.
    QTest::mouseMove(window_.get(), QPoint(2, window_->height() - 2));
    EXPECT_EQ(panel_.statusTexts.back(), QString());
}

}  // namespace
}  // namespace zt::test
