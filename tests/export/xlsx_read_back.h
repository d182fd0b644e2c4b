#pragma once
// Reads a written workbook back the way a spreadsheet program would see it: the sheet
// names in order and every cell's text, unzipped with `unzip` and parsed with Qt's XML
// reader. Shared and inline strings both count as texts.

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

    [[nodiscard]] QString At(int row, int col) const { return cells.value({row, col}); }
    [[nodiscard]] bool Has(int row, int col) const { return cells.contains({row, col}); }
    [[nodiscard]] QStringList Row(int row) const;  // columns 1..last used column of the row
    [[nodiscard]] int RowCount() const;            // the last row that holds a cell
};

// Nothing when the file is not a readable workbook.
[[nodiscard]] std::optional<std::vector<SheetCells>> ReadWorkbook(const QString& path);

}  // namespace zt::testing
