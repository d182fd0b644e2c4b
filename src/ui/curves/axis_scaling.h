#pragma once
// The arithmetic of the curve axes, kept apart from any window: the automatic maxima, the
// default tick steps, the tick plan of one axis and the visible area of each layout.
//
// Maxima, steps and tick counts were 16-bit integers when these rules were made. A
// maximum beyond kAxisLimit is limited to it (a test file can hold 32767 samples, so an
// X-T axis reaches it), and a step that would give more than kMaxTicks ticks is replaced
// by the default step, as a zero step is.

#include <cstdint>
#include <optional>
#include <span>

#include "curve_buffer.h"

namespace zt {

inline constexpr int kAxisLayoutCount = 3;  // "X+Y+", "X+Y+Y-", "X+X-Y+Y-"
inline constexpr float kAxisLimit = 32767.0f;
inline constexpr int kMaxTicks = 1000;

// One axis layout; every length is a multiple of the axis maxima Xm and Ym.
struct AxisLayoutParams {
    double left, right, top, bottom;  // the visible area
    double xLineFrom;                 // X axis line from xLineFrom·Xm to Xm, at y = 0
    double yLineFrom;                 // Y axis line from yLineFrom·Ym to Ym, at x = 0
    bool xMirrored;                   // X ticks -N..N without 0, else 1..N
    bool yMirrored;                   // Y ticks -M..M, else 0..M
    int xThreshold, xDivisor;
    int yThreshold, yDivisor;
    double xLabelOffset;  // X label's left edge this far left of its tick
    double xLabelHeight;  // X label's top edge, a multiple of Ym
};

// Layouts outside 0..2 are read as layout 0.
[[nodiscard]] const AxisLayoutParams& LayoutParams(int layout);

struct UserArea {
    double left, top, right, bottom;
};
[[nodiscard]] UserArea VisibleArea(int layout, float xMax, float yMax);

// Nearest integer, ties to even, limited to the 16-bit range; not-a-number gives 0.
[[nodiscard]] int16_t Nearest16(double v);

// Over elements 0 .. nDataCount-1, at least element 0: the largest value (DataType 0), the
// smallest (1), the largest absolute value (2); 0 for any other DataType.
[[nodiscard]] float GetMaxValue(int nDataCount, std::span<const float> data, int DataType);
[[nodiscard]] float GetMinValue(int nDataCount, std::span<const float> data);

// A maximum raised to a multiple of 10 (31 -> 40, 30 -> 30, 30.6 -> 40), at most kAxisLimit.
[[nodiscard]] float RaiseToTen(float m);

struct AxisChoice {
    float xMax = 0;
    float yMax = 0;
    int layout = 0;
    bool operator==(const AxisChoice&) const = default;
};
// The automatic axes for the first n points of the curves that are on.
[[nodiscard]] AxisChoice ChooseAxes(const CurveBuffer& buffer, const CurveFlags& curveOn,
                                    CurveTypeCode type, int n);

// The default tick step of one axis: nearest(m) \ divisor from the threshold up, m / divisor
// below it.
[[nodiscard]] float DefaultStep(float max, int threshold, int divisor);

struct AxisSteps {
    float x = 0;
    float y = 0;
};
// Both default steps of a layout; none when either maximum is 0.
[[nodiscard]] std::optional<AxisSteps> DefaultSteps(float xMax, float yMax, int layout);

// How one axis is ticked: its maximum (rounded from the threshold up), the step actually
// used and the tick count (N or M; 0 or less draws no tick).
struct TickPlan {
    float max = 0;
    float step = 0;
    int count = 0;
    bool operator==(const TickPlan&) const = default;
};
[[nodiscard]] TickPlan PlanTicks(float max, float step, int threshold, int divisor);

// The tick indices of an axis with count ticks: mirrored -count..count (without 0 when
// skipZero), else from first (0 or 1) to count.
struct TickSpan {
    int from = 0;
    int to = -1;
    bool skipZero = false;
};
[[nodiscard]] TickSpan XTickSpan(int layout, int count);
[[nodiscard]] TickSpan YTickSpan(int layout, int count);

}  // namespace zt
