#pragma once
// What the data grid shows beside its texts: the alarm colours of the points and rosette
// rows in alarm, the tool tips of the points (description, unit, alarm setting) and of
// the rosette rows (the results the seven columns leave out), and the unit of the
// measured-value caption. The alarms themselves are judged in compute/.

#include <QColor>
#include <QString>
#include <vector>

#include "compute/alarm.h"
#include "compute/rosette_rows.h"
#include "model/app_context.h"

namespace zt {

class FlexGrid;
class SettingsStore;

// The colours of the settings store: above the upper limit, below the lower one.
struct AlarmColours {
    QColor high;
    QColor low;

    [[nodiscard]] QColor Of(PointAlarm alarm) const;
};
[[nodiscard]] AlarmColours AlarmColoursOf(const SettingsStore& settings);

// How a cell in alarm is drawn on a grid of this background: its text in the alarm
// colour, or, where that colour would not read on the background, the text in black or
// white on the alarm colour. Invalid colours are the grid's own.
struct CellLook {
    QColor text;
    QColor background;
};
[[nodiscard]] CellLook AlarmLook(const QColor& alarm, const QColor& background);

// The colours and tool tips of the point cells of modes 0, 1 and 3: one row per working
// box, cells below the box rows back to the grid's own colours.
void MarkPointCells(FlexGrid& grid, const AppContext& ctx, const AlarmColours& colours);
// The same for the rosette rows: a row is marked when one of its gauges is in alarm.
void MarkRosetteRows(FlexGrid& grid, const AppContext& ctx, const std::vector<RosetteRow>& rows,
                     const AlarmColours& colours);
// Every data cell back to the grid's own colours (the grid shows no pass).
void ClearAlarmMarks(FlexGrid& grid);

// "描述：…", "单位：…", "报警设置：上限报警 100" and, in alarm, what the value did.
[[nodiscard]] QString PointToolTip(const BoxParams& box, int point, PointAlarm alarm);
// The von Mises stress, its signed form, φ and the circle of strains of a valid rosette.
[[nodiscard]] QString RosetteToolTip(const RosetteRow& row, const FullRosetteResult& full);

// The unit every shown point (FirstPoint..LastPoint of the working boxes) shares; empty
// when they differ, have none, or no box works.
[[nodiscard]] QString SharedUnit(const AppContext& ctx);

}  // namespace zt
