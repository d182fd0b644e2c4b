// The grid heads and the bridge-mode list show their whole texts at the font sizes of a
// 96 and a 120 dpi screen: the grids' sizes are twips, fixed in pixels, while the text
// grows with the screen's resolution (120 dpi draws a point 1.25 times as wide).

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyleOptionComboBox>

#include "params_fixture.h"
#include "ui/params/dialog_style.h"

namespace zt::test {
namespace {

class WholeTexts : public ParamsTest, public ::testing::WithParamInterface<int> {
  protected:
    // The dialog's font as a screen of this resolution draws it.
    void OpenAtDpi() {
        Work({0, 2, 5});
        Open(1);
        window_->setFont(SongFont(10.5 * GetParam() / 96.0));
        QApplication::processEvents();
    }
};

TEST_P(WholeTexts, EveryGridHeadFitsItsColumn) {
    OpenAtDpi();
    for (const char* name : {"MSFlexGrid3", "MSFlexGrid2", "MSFlexGrid1"}) {
        FlexGrid* grid = Grid(name);
        ASSERT_NE(grid, nullptr);
        for (int c = 1; c < grid->Cols(); ++c) {
            const QTableWidgetItem* head = grid->horizontalHeaderItem(c - 1);
            ASSERT_NE(head, nullptr);
            const QVariant own = head->data(Qt::FontRole);
            const QFont font =
                own.isValid() ? own.value<QFont>() : grid->horizontalHeader()->font();
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(head->text()) + 4,
                      grid->horizontalHeader()->sectionSize(c - 1))
                << name << " " << head->text().toStdString();
        }
    }
}

TEST_P(WholeTexts, TheBridgeModeListShowsWholeModeNames) {
    OpenAtDpi();
    FlexGrid* grid = Grid("MSFlexGrid3");
    ClickCell(grid, 1, 4);
    auto* list = qobject_cast<QComboBox*>(ShownEditor(grid));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->objectName(), QStringLiteral("Combo1"));
    QStyleOptionComboBox option;
    option.initFrom(list);
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, list);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
            << list->itemText(i).toStdString();
    // It stays on the grid, over its cell's row.
    EXPECT_TRUE(grid->geometry().contains(list->geometry().topLeft()));
    EXPECT_LE(list->geometry().right(), grid->geometry().right());
}

INSTANTIATE_TEST_SUITE_P(Screens, WholeTexts, ::testing::Values(96, 120),
                         [](const auto& info) { return std::to_string(info.param) + "dpi"; });

}  // namespace
}  // namespace zt::test
