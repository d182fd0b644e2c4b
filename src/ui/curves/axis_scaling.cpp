/*
 * Turns curve data into axis maxima, a layout, tick steps and tick counts, with no state but a
 * constant table of layouts. ChooseAxes reduces the buffer to ranges, picks the layout and rounds
 * the maxima to tens; VisibleArea and PlanTicks then work from such maxima and the layout's row in
 * the table. Not-a-number becomes 0 and large values are limited before a float is cast to an
 * integer, as the cast would otherwise be undefined.
 */
#include "axis_scaling.h"

#include <algorithm>
#include <cmath>

#include "compute/number_format.h"

namespace zt {

namespace {

// Order: visible area (left, right, top, bottom), axis lines, mirrored ticks, thresholds
// and divisors, X label offset and height.
constexpr AxisLayoutParams kLayouts[kAxisLayoutCount] = {
    {-0.02, 1.05, 1.01, -0.05, 0, 0, false, false, 10, 10, 10, 10, 0.03, -0.006},
    {-0.02, 1.05, 1.02, -1.08, 0, -1, false, true, 10, 10, 5, 5, 0.027, 0},
    {-1.07, 1.12, 1.04, -1.1, -1, -1, true, true, 5, 5, 5, 5, 0.06, 0},
};

float Limited(float v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -kAxisLimit, kAxisLimit);
}

// The result is 1 even for an empty span, so a caller must turn empty data away before it uses the
// count.
int CountOver(std::span<const float> data, int nDataCount) {
    const int size = static_cast<int>(data.size());
    return std::clamp(nDataCount, 1, std::max(size, 1));
}

}  // namespace

const AxisLayoutParams& LayoutParams(int layout) {
    if (layout < 0 || layout >= kAxisLayoutCount) layout = 0;
    return kLayouts[layout];
}

UserArea VisibleArea(int layout, float xMax, float yMax) {
    const AxisLayoutParams& p = LayoutParams(layout);
    return {p.left * xMax, p.top * yMax, p.right * xMax, p.bottom * yMax};
}

int16_t Nearest16(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int16_t>(std::clamp(RoundHalfEven(v), -32768.0, 32767.0));
}

float GetMaxValue(int nDataCount, std::span<const float> data, int DataType) {
    if (data.empty() || DataType < 0 || DataType > 2) return 0;
    const auto first = data.begin();
    const auto last = first + CountOver(data, nDataCount);
    switch (DataType) {
        case 0:
            return *std::max_element(first, last);
        case 1:
            return *std::min_element(first, last);
        default: {
            float m = 0;
            // A not-a-number sample is passed over, because comparing it with m is false.
            for (auto it = first; it != last; ++it)
                m = std::max(m, std::fabs(*it));
            return m;
        }
    }
}

float GetMinValue(int nDataCount, std::span<const float> data) {
    return GetMaxValue(nDataCount, data, 1);
}

float RaiseToTen(float m) {
    if (std::isnan(m)) return 0;
    // Adding 9 and cutting to tens lifts 31 to 40 and leaves 30 (39 cut to 30) and 0 (9 cut to 0).
    // The last limit matters near the top: 32767 becomes 32776, then 32770, then 32767 again.
    const double raised = std::clamp(RoundHalfEven(double{m + 9.0f}), -1e9, 1e9);
    const auto tens = static_cast<int64_t>(raised) / 10 * 10;
    return Limited(static_cast<float>(tens));
}

namespace {

struct Range {
    float max = 0;
    float min = 0;
};

// The combined range of the curves that are on; curve 0 sets it, the others widen it.
Range RangeOf(const CurveBuffer& buffer, const CurveFlags& curveOn, int n, bool ofY) {
    Range r;
    for (int c = 0; c < kCurveCount; ++c) {
        if (!curveOn[static_cast<size_t>(c)]) continue;
        const std::span<const float> data = ofY ? buffer.Y(c) : buffer.X(c);
        const float hi = GetMaxValue(n, data, 0);
        const float lo = GetMinValue(n, data);
        // With curve 0 off, the others widen the initial 0..0, so 0 is then part of the range:
        // curve 1 alone with 5..8 gives 0..8.
        r.max = c == 0 ? hi : std::max(r.max, hi);
        r.min = c == 0 ? lo : std::min(r.min, lo);
    }
    return r;
}

}  // namespace

AxisChoice ChooseAxes(const CurveBuffer& buffer, const CurveFlags& curveOn, CurveTypeCode type,
                      int n) {
    n = std::clamp(n, 0, kCurveCapacity);
    const Range y = RangeOf(buffer, curveOn, n, true);
    AxisChoice a;
    if (type == CurveTypeCode::XT) {
        a.xMax = static_cast<float>(n);
        a.yMax = std::max(std::fabs(y.max), std::fabs(y.min));
        a.layout = 1;
    } else {
        const Range x = RangeOf(buffer, curveOn, n, false);
        // A minimum of 0 is replaced to keep the ratios below from dividing by zero; x from 0 to
        // 50 then gives a ratio near 500000 and passes the test against 100.
        const float xmin = x.min == 0 ? 0.0001f : x.min;
        const float ymin = y.min == 0 ? 0.0001f : y.min;
        const float r1 = std::fabs(x.max) / std::fabs(xmin);
        const float r2 = std::fabs(y.max) / std::fabs(ymin);
        if (r1 < 100) {
            a.xMax = std::max(std::fabs(x.max), std::fabs(xmin));
            a.yMax = std::max(std::fabs(y.max), std::fabs(ymin));
            a.layout = 2;
        } else if (ymin >= 0 || r2 >= 100) {
            a.xMax = std::fabs(x.max);
            a.yMax = std::fabs(y.max);
            a.layout = 2;
        } else {
            // Reached when x hardly goes below 0 for its size but y does: x 0..50 with y -20..30
            // gives maxima 50 and 30, and only the Y axis is mirrored.
            a.xMax = std::fabs(x.max);
            a.yMax = std::max(std::fabs(y.max), std::fabs(ymin));
            a.layout = 1;
        }
    }
    a.xMax = RaiseToTen(a.xMax);
    a.yMax = RaiseToTen(a.yMax);
    return a;
}

// In the layout table each threshold equals its divisor, so the whole division gives at least 1.
// With 10 and 10, a maximum of 45 gives step 4 and a maximum of 4 gives 0.4.
float DefaultStep(float max, int threshold, int divisor) {
    const float m = Limited(max);
    if (m >= static_cast<float>(threshold)) return static_cast<float>(Nearest16(m) / divisor);
    return m / static_cast<float>(divisor);
}

std::optional<AxisSteps> DefaultSteps(float xMax, float yMax, int layout) {
    if (xMax == 0 || yMax == 0) return std::nullopt;
    const AxisLayoutParams& p = LayoutParams(layout);
    return AxisSteps{DefaultStep(xMax, p.xThreshold, p.xDivisor),
                     DefaultStep(yMax, p.yThreshold, p.yDivisor)};
}

namespace {

TickPlan PlanWithStep(float m, float step, int threshold, int divisor) {
    TickPlan plan;
    if (m >= static_cast<float>(threshold)) {
        const int whole = Nearest16(m);
        int s = Nearest16(step);
        // From the threshold up the step is a whole number, so 0.4 rounds to 0 and takes the
        // default; below the threshold only an exact 0 or not-a-number does.
        if (s == 0) s = whole / divisor;
        plan.max = static_cast<float>(whole);
        plan.step = static_cast<float>(s);
        plan.count = s == 0 ? 0 : whole / s;
        return plan;
    }
    float s = std::isnan(step) ? 0.0f : step;
    if (s == 0) s = m / static_cast<float>(divisor);
    plan.max = m;
    plan.step = s;
    // Wider than 16 bits on purpose: a step that gives too many ticks must be seen as one.
    const double q = std::clamp(RoundHalfEven(double{m / s}), -1e9, 1e9);
    plan.count = std::isnan(q) ? 0 : static_cast<int>(q);
    return plan;
}

}  // namespace

TickPlan PlanTicks(float max, float step, int threshold, int divisor) {
    const float m = Limited(max);
    if (m == 0) return {0, step, 0};
    TickPlan plan = PlanWithStep(m, step, threshold, divisor);
    // Step 1 on a maximum of 32767 would give 32767 ticks; planned again with step 0 and divisor
    // 10 it gives step 3276 and 10 ticks.
    if (plan.count > kMaxTicks) plan = PlanWithStep(m, 0, threshold, divisor);
    return plan;
}

// Both X spans leave out 0 and both Y spans hold it, so the label at the origin comes from the Y
// axis alone.
TickSpan XTickSpan(int layout, int count) {
    if (LayoutParams(layout).xMirrored) return {-count, count, true};
    return {1, count, false};
}

TickSpan YTickSpan(int layout, int count) {
    if (LayoutParams(layout).yMirrored) return {-count, count, false};
    return {0, count, false};
}

}  // namespace zt
