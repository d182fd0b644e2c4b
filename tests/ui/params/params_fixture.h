#pragma once
// The parameter dialogs over a box table of our own, with their messages answered from
// a script, driven through their widgets: cells are clicked on the grid's viewport,
// editors get keys, lists get picks.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <optional>

#include "model/app_context.h"
#include "model/settings_store.h"
#include "sim/recording_panel.h"
#include "ui/common/flex_grid.h"
#include "ui/params/frmch_set.h"

namespace zt::test {

class ParamsTest : public ::testing::Test {
  protected:
    ParamsTest();
    ~ParamsTest() override;

    // Marks these boxes (0-based) working, as a search would.
    void Work(std::initializer_list<int> boxes);
    // The default table with only these boxes working.
    void Fresh(std::initializer_list<int> boxes);
    // Opens the parameter dialog on a tab (1 box, 2 bridge, 3 channel), shown and active.
    FrmchSet& Open(int setupTab);
    [[nodiscard]] QString Path(const QString& name) const { return dir_.filePath(name); }

    template <typename W>
    W* Find(const QString& name) const {
        W* w = window_ ? window_->findChild<W*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    FlexGrid* Grid(const char* name) const { return Find<FlexGrid>(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    AppContext ctx_;
    std::unique_ptr<SettingsStore> settings_;
    RecordingPanel panel_;
    int rangeChanges_ = 0;                // PointRangesChanged of the dialog Open() opened
    std::optional<QColor> pickedColour_;  // what the colour picker answers
    int pickerCalls_ = 0;
    std::unique_ptr<QWidget> window_;
};

// Presses a cell of a grid; with Shift it draws the selection on to that cell.
void ClickCell(FlexGrid* grid, int row, int col, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Replaces the editor's text by typing, as an operator would, without pressing Enter.
void Type(QWidget* editor, const QString& text);
// Types and presses Enter.
void Enter(QWidget* editor, const QString& text);
// Picks an item of a list, as a click on it in the drop-down would.
void Pick(QComboBox* combo, int item);
// The one editor of a grid's page on show, or nullptr.
QWidget* ShownEditor(const FlexGrid* grid);
// Switches the grid mode through its option button.
void ClickOption(QWidget* dialog, int mode);

}  // namespace zt::test
