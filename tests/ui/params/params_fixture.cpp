/*
 * Sets up the parameter dialogs on a box table of the tests' own and plays the operator through
 * their widgets. The constructor fills in the defaults with no box working; Work or Fresh then
 * marks boxes before Open builds a dialog on that context. window_ owns the dialog, so a second
 * Open destroys the first one and leaves pointers into it dangling. The free functions send mouse
 * and key events to the grids, editors and option buttons.
 */
#include "params_fixture.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include "model/box_table.h"

namespace zt::test {

ParamsTest::ParamsTest() {
    SetDefaultParams(ctx_.BoxTable);
    for (BoxParams& b : ctx_.BoxTable)
        b.Status = 0;
    ctx_.BalanceNeeded = false;
    settings_ = std::make_unique<SettingsStore>(dir_.filePath(QStringLiteral("settings.ini")));
}

ParamsTest::~ParamsTest() {
    // The dialog was given ctx_, settings_ and panel_ and calls back into this fixture, so it must
    // go before them.
    window_.reset();
}

void ParamsTest::Work(std::initializer_list<int> boxes) {
    for (const int jh : boxes) {
        ctx_.BoxTable[static_cast<size_t>(jh)].Status = 1;
        ctx_.BoxTable[static_cast<size_t>(jh)].BoxNo = static_cast<int16_t>(jh);
        ctx_.BoxMask |= 1u << jh;
    }
    ctx_.WorkingBoxCount = BuildWorkingList(ctx_);
}

void ParamsTest::Fresh(std::initializer_list<int> boxes) {
    ctx_.BoxTable = BoxRecords{};
    SetDefaultParams(ctx_.BoxTable);
    for (BoxParams& b : ctx_.BoxTable)
        b.Status = 0;
    ctx_.BoxMask = 0;
    Work(boxes);
}

FrmchSet& ParamsTest::Open(int setupTab) {
    auto picker = [this](const QColor&, QWidget*) {
        ++pickerCalls_;
        return pickedColour_;
    };
    auto dialog = std::make_unique<FrmchSet>(ctx_, *settings_, panel_, setupTab, picker);
    FrmchSet& ref = *dialog;
    QObject::connect(&ref, &FrmchSet::PointRangesChanged, [this] { ++rangeChanges_; });
    window_ = std::move(dialog);
    ref.show();
    ref.activateWindow();
    (void)QTest::qWaitForWindowActive(&ref);
    return ref;
}

void ClickCell(FlexGrid* grid, int row, int col, Qt::KeyboardModifiers mods) {
    ASSERT_NE(grid, nullptr);
    // Rows and columns count the header as 0, but the model does not, hence the - 1.
    grid->scrollTo(grid->model()->index(row - 1, col - 1));
    const QRect cell = grid->ViewportCellRect(row, col);
    ASSERT_TRUE(grid->viewport()->rect().contains(cell.center()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
}

void Type(QWidget* editor, const QString& text) {
    ASSERT_NE(editor, nullptr);
    // Selects the old text and deletes it first, so that typing an empty string still clears the
    // editor.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
}

void Enter(QWidget* editor, const QString& text) {
    Type(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void Pick(QComboBox* combo, int item) {
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isVisible());
    combo->setCurrentIndex(item);
    // A choice made by code does not emit activated, so it is sent by hand.
    emit combo->activated(item);
}

QWidget* ShownEditor(const FlexGrid* grid) {
    QWidget* shown = nullptr;
    for (QWidget* w : grid->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w != grid && w->isVisible()) shown = w;
    }
    return shown;
}

void ClickOption(QWidget* dialog, int mode) {
    auto* option = dialog->findChild<QRadioButton*>(QStringLiteral("CDOption(%1)").arg(mode));
    ASSERT_NE(option, nullptr);
    QTest::mouseClick(option, Qt::LeftButton);
}

}  // namespace zt::test
