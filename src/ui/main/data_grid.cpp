#include "data_grid.h"

#include <QCoreApplication>
#include <cmath>

#include "compute/rosette_rows.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

constexpr int kMinRows = 17;  // header row and sixteen value rows
constexpr int kPointCols = 11;
constexpr int kGridMarginTwips = 120;

int RoundTwips(double v) {
    return static_cast<int>(std::lround(v));
}

// Rows, columns and empty cells of a fresh layout.
void SetGridSize(FlexGrid& grid, int rows, int cols) {
    grid.Clear();
    grid.SetRows(rows);
    grid.SetCols(cols);
}

void SetCellSizes(FlexGrid& grid, int colTwips, int rowTwips) {
    for (int c = 0; c < grid.Cols(); ++c)
        grid.SetColWidth(c, colTwips);
    for (int r = 0; r < grid.Rows(); ++r)
        grid.SetRowHeight(r, rowTwips);
}

void ShowVerticalScrollBar(FlexGrid& grid, bool shown) {
    grid.setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

}  // namespace

FlexGrid* MakeDataFlxGrd(QWidget* parent) {
    auto* grid = new FlexGrid(kPointCols, parent);
    grid->setObjectName(QStringLiteral("DataFlxGrd"));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// The grid's heads are the operator's texts: translated in "zt", like the helpers of the
// core folders, and joined into a format string ("^" centres a head, "|" parts them).
QString Head(const char* text) {
    return QCoreApplication::translate("zt", text);
}

QString PointHeader() {
    QString h = QLatin1Char('^') + Head(QT_TRANSLATE_NOOP("zt", "机号_测点"));
    for (int i = 1; i <= 10; ++i)
        h += QStringLiteral("|^") + Head(QT_TRANSLATE_NOOP("zt", "测点%1")).arg(i);
    return h;
}

QString RosetteHeader() {
    return QLatin1Char('^') + Head(QT_TRANSLATE_NOOP("zt", "机号_组号")) + QStringLiteral("|^") +
           Head(QT_TRANSLATE_NOOP("zt", "名 称")) +
           QStringLiteral("|^ε1(με)|^ε2(με)|^σ1(MPa)|^σ2(MPa)|^τ_Max(MPa)|^ψ(°)");
}

QString BoxRowLabel(int boxNumber) {
    return QString::number(boxNumber) + QStringLiteral("_00");
}

void InitDataGrid(FlexGrid& grid, AppContext& ctx) {
    ctx.DisplayMode = DisplayModeCode::Strain;
    SetGridSize(grid, kMinRows, kPointCols);
    ShowVerticalScrollBar(grid, false);
    grid.SetFormatString(PointHeader());
}

void SetFlxGrdContents(FlexGrid& grid, const AppContext& ctx) {
    const int w = grid.WidthTwips();
    const int h = grid.HeightTwips();
    if (ctx.DisplayMode == DisplayModeCode::Rosettes) {
        const int n = RosetteRowCount(ctx);
        const int rows = n <= 16 ? kMinRows : n + 1;
        SetGridSize(grid, rows, kRosetteGridColumns);
        ShowVerticalScrollBar(grid, n > 16);
        grid.SetFormatString(RosetteHeader());
        SetCellSizes(grid, RoundTwips((w - kGridMarginTwips) / double{kRosetteGridColumns}),
                     RoundTwips((h - kGridMarginTwips) / static_cast<double>(rows)));
        return;
    }
    const int n = ctx.WorkingBoxCount;
    SetGridSize(grid, n < 16 ? kMinRows : n + 1, kPointCols);
    ShowVerticalScrollBar(grid, n > 17);
    grid.SetFormatString(PointHeader());
    // Rows keep a seventeenth of the height whatever their number, so that a scrolled grid
    // keeps the same row size as a short one.
    SetCellSizes(grid, RoundTwips((w - kGridMarginTwips) / double{kPointCols}),
                 RoundTwips((h - kGridMarginTwips) / double{kMinRows}));
    WriteRowLabels(grid, ctx);
}

void WriteRowLabels(FlexGrid& grid, const AppContext& ctx) {
    for (int i = 1; i <= ctx.WorkingBoxCount && i < grid.Rows(); ++i) {
        const int b = ctx.WorkingBoxes[i - 1];
        QString label = BoxRowLabel(b);
        if (i == ctx.SelectedBoxPos && b >= 1 && ctx.BoxTable[b - 1].Status > 0)
            label.prepend(QStringLiteral("△"));
        grid.SetTextMatrix(i, 0, label);
    }
}

}  // namespace zt
