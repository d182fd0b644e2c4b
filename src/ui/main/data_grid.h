#pragma once
// The data grid DataFlxGrd: one row per working box (or per rosette), laid out in twips
// like the flex grid the operators know. Row 0 is the header, column 0 the row labels;
// TextMatrix hides that Qt keeps the header row outside the cells.

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include "model/app_context.h"

namespace zt {

class DataGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Grid rows and columns as the layout rules count them, header row included.
    [[nodiscard]] int Rows() const { return rowCount() + 1; }
    [[nodiscard]] int Cols() const { return columnCount(); }
    [[nodiscard]] QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    [[nodiscard]] bool VerticalScrollShown() const;

    // "^title|^title|..." with '^' centring a title.
    void SetFormatString(const QString& format);

    void InitDataGrid(AppContext& ctx);
    void SetFlxGrdContents(const AppContext& ctx);
    void WriteRowLabels(const AppContext& ctx);
    // Empties every value cell, keeping header and labels.
    void ClearValues();

    // The twip sizes the last layout used, for the tests of the layout rules.
    [[nodiscard]] int ColWidthTwips() const { return colWidthTwips_; }
    [[nodiscard]] int RowHeightTwips() const { return rowHeightTwips_; }

    [[nodiscard]] static QString PointHeader();
    [[nodiscard]] static QString RosetteHeader();
    [[nodiscard]] static QString BoxRowLabel(int boxNumber);

  signals:
    void RightClicked(const QPoint& globalPos);
    void RowDoubleClicked(int gridRow);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void SetGridSize(int rows, int cols);
    void SetCellSizes(int colTwips, int rowTwips);
    QTableWidgetItem* CellItem(int tableRow, int col);

    int colWidthTwips_ = 0;
    int rowHeightTwips_ = 0;
};

// Number of grid rows mode 2 needs: the defined rosettes of the working boxes.
[[nodiscard]] int CountRosetteRows(const AppContext& ctx);

}  // namespace zt
