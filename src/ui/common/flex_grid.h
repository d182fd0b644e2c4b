#pragma once
// The grid every window of the program shows its tables in, in the manner the operators
// know from the old screens: one fixed header row and one fixed label column that never
// scroll away, cell texts addressed by (row, column) with the fixed ones counted in, a
// header given as one format string, a tag per row, sizes in twips, and a current cell
// that stays where the operator pressed while the selection is drawn from it, so that an
// editor can stand over that cell and the selection's other edge tells which rows a
// commit affects.

#include <QTableWidget>
#include <vector>

class QLabel;

namespace zt {

class FlexGrid : public QTableWidget {
    Q_OBJECT
  public:
    // cols counts the fixed label column; the grid has one fixed header row. Without a
    // size the grid is placed and sized by its window's layout.
    explicit FlexGrid(int cols, QWidget* parent = nullptr);
    FlexGrid(int cols, int widthTwips, int heightTwips, QWidget* parent);

    [[nodiscard]] int Rows() const { return rowCount() + 1; }
    [[nodiscard]] int Cols() const { return columnCount() + 1; }
    void SetRows(int rows);
    void SetCols(int cols);
    [[nodiscard]] int WidthTwips() const;
    [[nodiscard]] int HeightTwips() const;

    [[nodiscard]] QString TextMatrix(int row, int col) const;
    // Writes a cell centred both ways.
    void SetTextMatrix(int row, int col, const QString& text);
    // Empties every cell, the fixed ones included, with its colours and tool tip.
    void Clear();
    // The colours of a data cell; an invalid colour gives back the grid's own.
    void SetCellColours(int row, int col, const QColor& text, const QColor& background);
    [[nodiscard]] QColor CellTextColour(int row, int col) const;
    [[nodiscard]] QColor CellBackColour(int row, int col) const;
    // The tool tip of any cell but the corner, the fixed ones included.
    void SetCellToolTip(int row, int col, const QString& tip);
    [[nodiscard]] QString CellToolTip(int row, int col) const;
    // The header row as "title|title|...": a title that starts with '^' is centred, the
    // others are left-aligned. Adds columns when the format names more than the grid has.
    void SetFormatString(const QString& format);

    [[nodiscard]] int RowData(int row) const;
    void SetRowData(int row, int tag);

    [[nodiscard]] int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    [[nodiscard]] int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // The sizes on screen: never below a pixel, however small the twips.
    [[nodiscard]] int ColWidthPixels(int col) const;
    [[nodiscard]] int RowHeightPixels(int row) const;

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
    // The right button went down anywhere on the grid, its fixed cells included.
    void RightClicked(const QPoint& globalPos);
    // A double click on a data cell (the current cell's row) or on a row's label.
    void RowDoubleClicked(int row);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

  private:
    void MoveTo(int row, int col);
    // Sizes are twips and do not grow with the font, so a title wider than its column is
    // drawn smaller until it fits: read whole at any font size or screen resolution.
    void FitHeaderTitles();
    // The cells the selection covers, counted as the grid counts them.
    [[nodiscard]] bool SelectionBounds(QRect& bounds) const;
    [[nodiscard]] QTableWidgetItem* Cell(int row, int col) const;
    // The item of a cell when the grid has one; never makes one.
    [[nodiscard]] const QTableWidgetItem* ExistingCell(int row, int col) const;

    int row_ = 0;
    int col_ = 0;
    std::vector<int> tags_;
    std::vector<int> colTwips_;
    std::vector<int> rowTwips_;
    QLabel* corner_;
};

}  // namespace zt
