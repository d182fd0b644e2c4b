#pragma once
// What the data grid DataFlxGrd shows and how it is laid out: one row per working box (or
// per rosette) of the current display mode, headers and row labels with the "△" of the
// selected box, sizes in twips from the grid's own size.

#include <QString>

#include "model/app_context.h"

class QWidget;

namespace zt {

class FlexGrid;

// The grid of the main window, named DataFlxGrd.
[[nodiscard]] FlexGrid* MakeDataFlxGrd(QWidget* parent);

void InitDataGrid(FlexGrid& grid, AppContext& ctx);
void SetFlxGrdContents(FlexGrid& grid, const AppContext& ctx);
void WriteRowLabels(FlexGrid& grid, const AppContext& ctx);

[[nodiscard]] QString PointHeader();
[[nodiscard]] QString RosetteHeader();
[[nodiscard]] QString BoxRowLabel(int boxNumber);

}  // namespace zt
