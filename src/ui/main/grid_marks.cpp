/*
 * Turns alarm states into what a data grid shows. For each cell or row an alarm is judged,
 * AlarmColours::Of picks its colour, AlarmLook decides whether that colour goes on the text or
 * behind it, and SetLook writes the pair to the grid. Nothing is remembered between calls: the
 * marking functions also write the looks of cells without an alarm, so marks of an earlier pass
 * disappear. Grid row 0 is never touched, and column 0 gets at most a tool tip.
 */
#include "grid_marks.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "compute/number_format.h"
#include "model/settings_store.h"
#include "ui/common/colour_value.h"
#include "ui/common/flex_grid.h"

namespace zt {
namespace {

// Below this contrast ratio a coloured text does not read on its background (the lower
// bound the accessibility guidelines set for large text).
constexpr double kReadableContrast = 3.0;

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// Relative luminance: each channel (0 to 1) is first converted from its gamma-encoded value to
// linear light, then weighted. The weights add up to 1, so black gives 0 and white 1.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the two colours does not matter, because the lighter one is always put on top. The
// result runs from 1 (equal luminance) to 21 (black with white); the 0.05 also keeps the divisor
// above zero for black.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Invalid colours are passed on as well; that is how a mark is taken off a cell.
void SetLook(FlexGrid& grid, int row, int col, const CellLook& look) {
    grid.SetCellColours(row, col, look.text, look.background);
}

QString AlarmSetting(const BoxParams& box, int point) {
    const auto j = static_cast<size_t>(point);
    const QString limit = QString::number(box.AlarmLimit[j]);
    switch (box.AlarmMode[j]) {
        case kAlarmAbove:
            return Tr("上限报警，阈值") + limit;
        case kAlarmBelow:
            return Tr("下限报警，阈值") + limit;
        default:
            return QStringLiteral("OFF");
    }
}

}  // namespace

// Without an alarm the colour is invalid, which AlarmLook turns into an empty look.
QColor AlarmColours::Of(PointAlarm alarm) const {
    if (alarm == PointAlarm::High) return high;
    return alarm == PointAlarm::Low ? low : QColor();
}

// The braces fill the fields in their declared order, so the upper colour has to stay first.
AlarmColours AlarmColoursOf(const SettingsStore& settings) {
    return {ColorOfValue(settings.AlertUpColor()), ColorOfValue(settings.AlertDnColor())};
}

// Pure red on white has a contrast of about 4.0, so the text becomes red on the grid's own
// background. Pure yellow on white has only about 1.07, so yellow becomes the background; black on
// yellow has about 19.6 and is chosen for the text.
CellLook AlarmLook(const QColor& alarm, const QColor& background) {
    if (!alarm.isValid()) return {};
    if (Contrast(alarm, background) >= kReadableContrast) return {alarm, QColor()};
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return {Contrast(black, alarm) >= Contrast(white, alarm) ? black : white, alarm};
}

// Row 1 belongs to the first entry of WorkingBoxes, and point j sits in column j + 1, because row
// 0 and column 0 are not point cells.
void MarkPointCells(FlexGrid& grid, const AppContext& ctx, const AlarmColours& colours) {
    const QColor background = grid.palette().color(QPalette::Base);
    // Declared outside the loop because the clearing loop below goes on from the row where this
    // one stops.
    int row = 1;
    for (; row <= ctx.WorkingBoxCount && row < grid.Rows(); ++row) {
        // WorkingBoxes holds box numbers counted from 1, the tables count from 0: number 5 reads
        // BoxTable[4].
        const int b = ctx.WorkingBoxes[static_cast<size_t>(row - 1)] - 1;
        if (b < 0 || b >= kBoxCount) continue;
        const BoxParams& box = ctx.BoxTable[static_cast<size_t>(b)];
        const SampleBlock& block = ctx.SampleBlocks[static_cast<size_t>(b)];
        for (int j = 0; j < kBoxPoints; ++j) {
            const bool shown = j >= box.FirstPoint && j <= box.LastPoint;
            const PointAlarm alarm = EvaluateAlarm(box, j, block.Readings[static_cast<size_t>(j)]);
            SetLook(grid, row, j + 1, AlarmLook(colours.Of(alarm), background));
            // Only the tool tip depends on the shown range; the colours follow EvaluateAlarm for
            // every point. An empty text replaces the tip of a point that has left the range.
            grid.SetCellToolTip(row, j + 1, shown ? PointToolTip(box, j, alarm) : QString());
        }
    }
    for (; row < grid.Rows(); ++row) {
        for (int c = 1; c < grid.Cols(); ++c) {
            SetLook(grid, row, c, {});
            grid.SetCellToolTip(row, c, QString());
        }
    }
}

// Entry r of rows is drawn in grid row r + 1, so the grid must already be filled from the same
// list in the same order. Rows after the last entry are left as they are.
void MarkRosetteRows(FlexGrid& grid, const AppContext& ctx, const std::vector<RosetteRow>& rows,
                     const AlarmColours& colours) {
    const QColor background = grid.palette().color(QPalette::Base);
    for (size_t r = 0; r < rows.size(); ++r) {
        const RosetteRow& row = rows[r];
        // Box is used directly as an index, without the subtraction MarkPointCells needs, so it
        // must count from 0 and stay below kBoxCount.
        const BoxParams& box = ctx.BoxTable[static_cast<size_t>(row.Box)];
        const SampleBlock& block = ctx.SampleBlocks[static_cast<size_t>(row.Box)];
        const CellLook look =
            AlarmLook(colours.Of(RosetteAlarm(box, block, row.Index)), background);
        const QString tip = RosetteToolTip(row, ComputeFullRosette(box, block, row.Index));
        const int gridRow = static_cast<int>(r) + 1;
        for (int c = 0; c < grid.Cols(); ++c) {
            // Column 0 keeps its colours but still gets the tool tip, so the tip appears anywhere
            // along the row.
            if (c > 0) SetLook(grid, gridRow, c, look);
            grid.SetCellToolTip(gridRow, c, tip);
        }
    }
}

// Resets colours only; tool tips stay.
void ClearAlarmMarks(FlexGrid& grid) {
    for (int r = 1; r < grid.Rows(); ++r)
        for (int c = 1; c < grid.Cols(); ++c)
            SetLook(grid, r, c, {});
}

QString PointToolTip(const BoxParams& box, int point, PointAlarm alarm) {
    const auto j = static_cast<size_t>(point);
    QString tip = Tr("描述：") + box.Descrip[j].text() + QLatin1Char('\n') + Tr("单位：") +
                  box.Unit[j].text() + QLatin1Char('\n') + Tr("报警设置：") +
                  AlarmSetting(box, point);
    if (alarm == PointAlarm::High) tip += QLatin1Char('\n') + Tr("测量值超过报警阈值");
    if (alarm == PointAlarm::Low) tip += QLatin1Char('\n') + Tr("测量值低于报警阈值");
    return tip;
}

QString RosetteToolTip(const RosetteRow& row, const FullRosetteResult& full) {
    // An empty text makes MarkRosetteRows replace the tip of an earlier valid result.
    if (!full.Result.Valid) return {};
    const RosetteExtras& x = full.Extras;
    const QString stress = QStringLiteral("#0.0#");
    const QString strain = QStringLiteral("#0.0");
    return row.Label + QLatin1Char(' ') + row.TypeName + QLatin1Char('\n') + Tr("Mises等效应力：") +
           FormatNumber(x.SigmaVm, stress) + QStringLiteral(" MPa\n") + Tr("带符号等效应力：") +
           FormatNumber(x.SigmaVmSigned, stress) + QStringLiteral(" MPa\n") + Tr("主应变方向φ：") +
           FormatNumber(x.Phi, QStringLiteral("0.0#")) + QStringLiteral("°\n") +
           Tr("应变莫尔圆圆心：") + FormatNumber(x.MohrCentre, strain) + QStringLiteral(" με\n") +
           Tr("应变莫尔圆半径：") + FormatNumber(x.MohrRadius, strain) + QStringLiteral(" με");
}

QString SharedUnit(const AppContext& ctx) {
    QString unit;
    // Tells "no point seen yet" from "the points seen have an empty unit": an empty unit followed
    // by "MPa" counts as a difference.
    bool any = false;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        const int b = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (b < 0 || b >= kBoxCount) continue;
        const BoxParams& box = ctx.BoxTable[static_cast<size_t>(b)];
        // The range is cut to the points that exist, so a FirstPoint below 0 or a LastPoint past
        // the end cannot index outside Unit.
        for (int j = std::max<int>(box.FirstPoint, 0); j <= box.LastPoint && j < kBoxPoints; ++j) {
            const QString u = box.Unit[static_cast<size_t>(j)].text();
            if (any && u != unit) return {};
            unit = u;
            any = true;
        }
    }
    return unit;
}

}  // namespace zt
