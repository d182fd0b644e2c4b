#pragma once
// A grid in the manner the parameter tabs were designed for: one fixed header row and one
// fixed label column that never scroll away, cell texts addressed by (row, column) with
// the fixed ones counted in, a tag per row, sizes in twips, and a current cell that
// stays where the operator pressed while the selection is drawn from it, so that an
// editor can stand over that cell and the selection's other edge tells which rows a
// commit affects.

#include <QTableWidget>
#include <vector>

class QLabel;

namespace zt {

class FlexGrid : public QTableWidget {
    Q_OBJECT
  public:
    // cols counts the fixed label column; the grid has one fixed header row.
    FlexGrid(int cols, int widthTwips, int heightTwips, QWidget* parent);

    [[nodiscard]] int Rows() const { return rowCount() + 1; }
    [[nodiscard]] int Cols() const { return columnCount() + 1; }
    void SetRows(int rows);
    [[nodiscard]] int WidthTwips() const { return widthTwips_; }
    [[nodiscard]] int HeightTwips() const { return heightTwips_; }

    [[nodiscard]] QString TextMatrix(int row, int col) const;
    // Writes a cell centred both ways.
    void SetTextMatrix(int row, int col, const QString& text);

    [[nodiscard]] int RowData(int row) const;
    void SetRowData(int row, int tag);

    [[nodiscard]] int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    [[nodiscard]] int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    // The current cell and the selection's other edge; (0, 0) when nothing is current.
    [[nodiscard]] int Row() const { return row_; }
    [[nodiscard]] int Col() const { return col_; }
    [[nodiscard]] int RowSel() const;
    [[nodiscard]] int ColSel() const;
    // Moves the current cell and collapses the selection onto it; (0, 0) clears both.
    void SetCurrentCell(int row, int col);

    // A data cell's rectangle in the coordinates of the grid's parent, and in those of
    // the viewport (where the mouse presses it).
    [[nodiscard]] QRect CellRect(int row, int col) const;
    [[nodiscard]] QRect ViewportCellRect(int row, int col) const;

  signals:
    // The current cell moved (by the mouse, the keyboard or SetCurrentCell).
    void RowColChange();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;

  private:
    void MoveTo(int row, int col);
    // The cells the selection covers, counted as the grid counts them.
    [[nodiscard]] bool SelectionBounds(QRect& bounds) const;
    [[nodiscard]] QTableWidgetItem* Cell(int row, int col) const;

    int widthTwips_;
    int heightTwips_;
    int row_ = 0;
    int col_ = 0;
    std::vector<int> tags_;
    std::vector<int> colTwips_;
    std::vector<int> rowTwips_;
    QLabel* corner_;
};

}  // namespace zt
