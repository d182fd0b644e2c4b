// The grid's fixed cells, format string and clearing, as the windows that lay it out rely
// on them: what TextMatrix reads is what the screen shows.

#include "ui/common/flex_grid.h"

#include <gtest/gtest.h>

#include <QHeaderView>

namespace zt::test {
namespace {

// What the operator sees in a cell, fixed cells included.
QString Shown(const FlexGrid& grid, int row, int col) {
    if (row == 0 && col == 0) return grid.TextMatrix(0, 0);
    if (row == 0) return grid.model()->headerData(col - 1, Qt::Horizontal).toString();
    if (col == 0) return grid.model()->headerData(row - 1, Qt::Vertical).toString();
    return grid.model()->index(row - 1, col - 1).data().toString();
}

Qt::Alignment HeadAlignment(const FlexGrid& grid, int col) {
    return Qt::Alignment(
        grid.model()->headerData(col - 1, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
}

TEST(FlexGrid, RowsWithoutTextShowNothingWhereverTheyWereAdded) {
    FlexGrid grid(4);
    grid.SetRows(3);
    grid.SetTextMatrix(1, 0, QStringLiteral("1_00"));
    grid.SetRows(6);  // grown after the first labels were written
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            EXPECT_EQ(Shown(grid, r, c), grid.TextMatrix(r, c)) << r << "," << c;
    EXPECT_EQ(Shown(grid, 1, 0), QStringLiteral("1_00"));
}

TEST(FlexGrid, FormatStringNamesTheHeaderAndAddsColumns) {
    FlexGrid grid(2);
    grid.SetRows(2);
    grid.SetFormatString(QStringLiteral("^机号|^测点1|测点2"));
    ASSERT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("机号"));
    EXPECT_EQ(Shown(grid, 0, 1), QStringLiteral("测点1"));
    EXPECT_EQ(Shown(grid, 0, 2), QStringLiteral("测点2"));
    EXPECT_EQ(HeadAlignment(grid, 1), Qt::AlignCenter);
    EXPECT_EQ(HeadAlignment(grid, 2), Qt::AlignLeft | Qt::AlignVCenter);
    // A column added later takes the width the others have.
    grid.SetColWidth(2, 600);
    grid.SetCols(4);
    EXPECT_EQ(grid.ColWidth(3), 600);
    EXPECT_EQ(grid.columnWidth(2), 40);
}

TEST(FlexGrid, ClearEmptiesEveryCellAndKeepsTheSizes) {
    FlexGrid grid(3);
    grid.SetRows(3);
    grid.SetRowHeight(2, 300);
    grid.SetColWidth(0, 450);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    grid.Clear();
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            EXPECT_TRUE(Shown(grid, r, c).isEmpty()) << r << "," << c;
    EXPECT_EQ(grid.RowHeight(2), 300);
    EXPECT_EQ(grid.verticalHeader()->width(), 30);
}

// A window that is not laid out yet asks for sizes of nothing or less; the grid still
// shows every row and column, and the picture of it has every row.
TEST(FlexGrid, SizesBelowAPixelKeepOnePixel) {
    FlexGrid grid(3);
    grid.SetRows(3);
    grid.SetRowHeight(1, -40);
    grid.SetColWidth(2, 5);
    EXPECT_EQ(grid.RowHeight(1), -40);
    EXPECT_EQ(grid.RowHeightPixels(1), 1);
    EXPECT_EQ(grid.rowHeight(0), 1);
    EXPECT_EQ(grid.ColWidthPixels(2), 1);
    EXPECT_EQ(grid.columnWidth(1), 1);
}

}  // namespace
}  // namespace zt::test
