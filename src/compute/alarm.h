#pragma once
// Alarm limits of the measuring points. A point watches its measured value (reading x
// StrainFactor, in the point's own unit): AlarmMode 1 raises an alarm above AlarmLimit,
// mode 2 below it. The grid, the curves and the exports all ask here.

#include <optional>

#include "model/app_context.h"

namespace zt {

enum class PointAlarm {
    None,  // no alarm set, within the limit, or no value to judge
    High,  // AlarmMode 1 and the value above AlarmLimit
    Low,   // AlarmMode 2 and the value below AlarmLimit
};

inline constexpr uint8_t kAlarmAbove = 1;
inline constexpr uint8_t kAlarmBelow = 2;

// The alarm of point 0..9 of a box record with this raw reading. A point outside the
// box's points, not balanced, overflowed or without a finite value is never in alarm:
// it has no value to compare, and says so by its own state.
[[nodiscard]] PointAlarm EvaluateAlarm(const BoxParams& box, int point, float reading);

// Where a point's limit lies among its raw readings, for the curves, which plot readings:
// the reading whose measured value is AlarmLimit, and the side the alarm is on. None for
// a point that watches no limit, or whose strain factor is zero or not finite.
struct AlarmLimitLine {
    PointAlarm side = PointAlarm::None;  // High for an upper limit, Low for a lower one
    float reading = 0;
};
[[nodiscard]] std::optional<AlarmLimitLine> AlarmLimitReading(const BoxParams& box, int point);

// Points 0..9 of one box in alarm with the readings of its block.
[[nodiscard]] int AlarmCount(const BoxParams& box, const SampleBlock& block);
// Points in alarm over all working boxes of the context's sample blocks: the pass shown.
[[nodiscard]] int AlarmCount(const AppContext& ctx);

// The alarm of a rosette group k (0..19): that of its first element in alarm, so that a
// rosette row is marked when one of its gauges is. None for a group without a type.
[[nodiscard]] PointAlarm RosetteAlarm(const BoxParams& box, const SampleBlock& block, int k);

}  // namespace zt
