/*
 * Judges readings against the limits in the box records. EvaluateAlarm decides for one point, and
 * the counts and the rosette alarm are built on it, so they agree on what an alarm is.
 * AlarmLimitReading goes the other way, from the limit back to a raw reading. Nothing is stored
 * between calls.
 */
#include "alarm.h"

#include <cmath>

#include "point_values.h"
#include "rosette.h"
#include "strain_factor.h"

namespace zt {

PointAlarm EvaluateAlarm(const BoxParams& box, int point, float reading) {
    // Must stay ahead of the indexing: it relies on PointStateOf not giving Value for a point
    // outside the box.
    if (PointStateOf(box, point, reading) != PointState::Value) return PointAlarm::None;
    const auto j = static_cast<size_t>(point);
    const uint8_t mode = box.AlarmMode[j];
    if (mode != kAlarmAbove && mode != kAlarmBelow) return PointAlarm::None;
    const float value = MeasuredValue(box, point, reading);
    if (!std::isfinite(value)) return PointAlarm::None;
    const auto limit = static_cast<float>(box.AlarmLimit[j]);
    // Strict on both sides: with a limit of 300 a value of exactly 300 raises no alarm in either
    // mode.
    if (mode == kAlarmAbove) return value > limit ? PointAlarm::High : PointAlarm::None;
    return value < limit ? PointAlarm::Low : PointAlarm::None;
}

std::optional<AlarmLimitLine> AlarmLimitReading(const BoxParams& box, int point) {
    if (point < 0 || point >= kBoxPoints) return std::nullopt;
    const auto j = static_cast<size_t>(point);
    const uint8_t mode = box.AlarmMode[j];
    if (mode != kAlarmAbove && mode != kAlarmBelow) return std::nullopt;
    const float factor = StrainFactor(box, point);
    if (factor == 0 || !std::isfinite(factor)) return std::nullopt;
    // Undoes the factor: a limit of 500 with a factor of 2 lies at reading 250. A tiny factor can
    // push the quotient out of float range, hence the check after it.
    const float reading = static_cast<float>(box.AlarmLimit[j]) / factor;
    if (!std::isfinite(reading)) return std::nullopt;
    return AlarmLimitLine{mode == kAlarmAbove ? PointAlarm::High : PointAlarm::Low, reading};
}

int AlarmCount(const BoxParams& box, const SampleBlock& block) {
    int n = 0;
    for (int j = 0; j < kBoxPoints; ++j)
        n += EvaluateAlarm(box, j, block.Readings[static_cast<size_t>(j)]) != PointAlarm::None;
    return n;
}

int AlarmCount(const AppContext& ctx) {
    int n = 0;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        // Working boxes are numbered from 1, the tables from 0. Entries outside the table are
        // skipped, but a box listed twice counts twice.
        const int box = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (box < 0 || box >= kBoxCount) continue;
        const auto b = static_cast<size_t>(box);
        n += AlarmCount(ctx.BoxTable[b], ctx.SampleBlocks[b]);
    }
    return n;
}

PointAlarm RosetteAlarm(const BoxParams& box, const SampleBlock& block, int k) {
    if (k < 0 || k >= kRosetteGroups) return PointAlarm::None;
    const int elements = RosetteElementCount(box.RosetteType[static_cast<size_t>(k)]);
    for (int i = 0; i < elements; ++i) {
        const int point = RosetteElementPoint(box, k, i);
        // An element without a point is passed over and the search goes on. The first alarm in
        // element order wins, whether High or Low.
        if (point < 0) continue;
        const PointAlarm alarm =
            EvaluateAlarm(box, point, block.Readings[static_cast<size_t>(point)]);
        if (alarm != PointAlarm::None) return alarm;
    }
    return PointAlarm::None;
}

}  // namespace zt
