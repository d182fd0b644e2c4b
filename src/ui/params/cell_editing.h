#pragma once
// The in-cell editing of one parameter grid, driven by its column table: laying the grid
// out and filling it from the box table, placing the column's editor over the current
// cell, and committing what the operator typed or picked into every selected row, per
// box in compact mode or per point of the chosen box in expanded mode.

#include <QObject>
#include <map>
#include <vector>

#include "column_table.h"

class QWidget;

namespace zt {

struct AppContext;
class FlexGrid;
class OperatorPanel;

class CellEditing : public QObject {
    Q_OBJECT
  public:
    // The grid and the editors become children of `page`.
    CellEditing(GridSpec layout, AppContext& ctx, OperatorPanel& panel, QWidget* page);

    [[nodiscard]] FlexGrid& Grid() const { return *grid_; }
    [[nodiscard]] const GridSpec& Layout() const { return spec_; }
    // The editor of a column, or nullptr.
    [[nodiscard]] QWidget* Editor(int col) const;

    // Rows, sizes and headers for a mode; the box grid ignores the mode.
    void Layout(bool expanded);
    // Cell texts and row tags from the box table; in expanded mode of box chosenBox.
    void Fill(bool expanded, int chosenBox);

  signals:
    // A value was committed, or the typed text of a list editor changed.
    void Edited();

  private:
    struct Target {
        int box;
        int firstEntry;
        int lastEntry;
    };

    void CreateEditors();
    QWidget* CreateEditor(int col);
    void SetEditorsEnabled(bool enabled);
    void HideEditors();
    void OnRowColChange();
    void PlaceEditor(int col);
    void Reposition();
    void WriteRow(int row, int boxNo, int entry);

    [[nodiscard]] bool IsDataRow(int row) const;
    [[nodiscard]] bool SelectionSpans(int col) const;
    [[nodiscard]] bool TargetOf(int row, Target& target) const;
    void WriteRows(int col, const CellInput& input, const QString& shown);

    void CommitText(int col);
    void CommitPick(int col, int item);
    void CommitTyped(int col);
    void Refuse(int col, const QString& message);

    GridSpec spec_;
    AppContext& ctx_;
    OperatorPanel& panel_;
    FlexGrid* grid_;
    std::map<QString, QWidget*> editors_;  // by object name
    bool expanded_ = false;
    int chosenBox_ = -1;
    int placedCol_ = -1;  // column of the editor on show, -1 when none
};

}  // namespace zt
