#pragma once
// Reads a written workbook back the way a spreadsheet program would see it: the sheet
// names in order and every cell's text, unzipped with `unzip` and parsed with Qt's XML
// reader. Shared and inline strings both count as texts; a number cell reads as its
// number shown through its number format, as a spreadsheet shows it, and keeps its
// number and format beside.

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace zt::testing {

struct SheetCells {
    QString name;
    // (row, column), both counted from 1 as the sheets count them.
    QMap<std::pair<int, int>, QString> cells;
    // The number cells: their numbers and number format codes.
    QMap<std::pair<int, int>, double> numbers;
    QMap<std::pair<int, int>, QString> formats;

    [[nodiscard]] QString At(int row, int col) const { return cells.value({row, col}); }
    [[nodiscard]] bool Has(int row, int col) const { return cells.contains({row, col}); }
    [[nodiscard]] bool IsNumber(int row, int col) const { return numbers.contains({row, col}); }
    [[nodiscard]] QStringList Row(int row) const;  // columns 1..last used column of the row
    [[nodiscard]] int RowCount() const;            // the last row that holds a cell
};

// A number as a spreadsheet shows it with one of the format codes the export uses: digit
// patterns ("0", "#0.0#"), "0.0E-00", a quoted literal, and dates such as
// "yyyy/m/d hh:mm:ss" (days since 30 December 1899).
[[nodiscard]] QString ShownNumber(double value, const QString& format);

// Nothing when the file is not a readable workbook.
[[nodiscard]] std::optional<std::vector<SheetCells>> ReadWorkbook(const QString& path);

}  // namespace zt::testing
