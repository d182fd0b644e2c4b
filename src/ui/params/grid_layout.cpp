/*
 * Lays out a FlexGrid from its own size in twips and its row and column counts.
 */
#include "grid_layout.h"

#include "ui/common/flex_grid.h"

namespace zt {

void ApplyGridLayout(FlexGrid& grid, int scrollRoom) {
    const int h = DataRowHeight(grid.HeightTwips());
    grid.SetRowHeight(0, HeaderRowHeight(grid.HeightTwips()));
    for (int r = 1; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, h);
    // The row count decides on the scroll room, so SetRows() comes first.
    const int w = ColumnWidth(grid.WidthTwips(), grid.Cols(), grid.Rows(), scrollRoom);
    for (int c = 0; c < grid.Cols(); ++c)
        grid.SetColWidth(c, w);
}

}  // namespace zt
