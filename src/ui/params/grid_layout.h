#pragma once
// The layout rule the three parameter grids share: nine rows fill the height, the
// columns share the width, and room is kept for the scroll bar once the rows overflow.

namespace zt {

class FlexGrid;

inline constexpr int kParamGridWidth = 8520;  // twips
inline constexpr int kParamGridHeight = 2850;
inline constexpr int kVisibleGridRows = 9;

[[nodiscard]] constexpr int DataRowHeight(int gridHeight) {
    return (gridHeight - 90) / kVisibleGridRows;
}
[[nodiscard]] constexpr int HeaderRowHeight(int gridHeight) {
    return gridHeight - 100 - 8 * DataRowHeight(gridHeight);
}
// scrollRoom: the width kept for the vertical scroll bar when the grid has more rows
// than it shows.
[[nodiscard]] constexpr int ColumnWidth(int gridWidth, int cols, int rows, int scrollRoom) {
    return (rows > kVisibleGridRows ? gridWidth - scrollRoom : gridWidth - 90) / cols;
}
// One row per working box under the header, never fewer rows than the grid shows.
[[nodiscard]] constexpr int BoxRowCount(int workingBoxes) {
    return workingBoxes < kVisibleGridRows ? kVisibleGridRows : workingBoxes + 1;
}

// Gives every row its height and every column the shared width.
void ApplyGridLayout(FlexGrid& grid, int scrollRoom);

}  // namespace zt
