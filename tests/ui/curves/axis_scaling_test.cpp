/*
 * Pins the arithmetic behind the curve window's axes, from rounding a maximum up to steps, tick
 * counts, visible area and label text. Several tests walk a table of inputs and expected results
 * and print the input or the name of the case that fails. The ChooseAxes tests first put points
 * into a CurveBuffer, then pass the curves that are on, the curve type and the sample count, and
 * compare both maxima and the layout. The layout numbers mean the same throughout: 0 shows the
 * positive halves of both axes, 1 adds negative Y, and 2 adds negative X as well.
 */
#include "ui/curves/axis_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curves_fixture.h"
#include "ui/curves/axis_text.h"

namespace zt {
namespace {

using testing::FillXT;
using testing::FillXY;

// Readings spread evenly between lo and hi, both included.
std::vector<float> Spread(int count, float lo, float hi) {
    // The divisor is count - 1, so count must be at least 2; with 1 the division is 0/0. Spread(5,
    // -250, 10) gives -250, -185, -120, -55 and 10.
    std::vector<float> v;
    for (int i = 0; i < count; ++i)
        v.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(count - 1));
    return v;
}

// Multiples of ten stay and anything above one goes to the next. 30.5 becomes 40, so the value is
// not first rounded to the even 30. 32761 would go to 32770, which is past the limit, and ends at
// 32767.
TEST(AxisScaling, RaiseToTen) {
    const struct {
        float in, out;
    } cases[] = {{31, 40}, {30, 30},    {30.6f, 40},    {0, 0},         {37, 40},      {350, 350},
                 {85, 90}, {30.5f, 40}, {32760, 32760}, {32761, 32767}, {40000, 32767}};
    for (const auto& c : cases)
        EXPECT_EQ(RaiseToTen(c.in), c.out) << c.in;
}

// Values outside the range stop at its ends instead of wrapping round, and NaN, which compares
// with neither end, has a result of its own: 0.
TEST(AxisScaling, Nearest16RoundsHalvesToEvenWithinSixteenBits) {
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2},       {3.5, 4},         {-2.5, -2},       {0.4, 0},
                 {40000, 32767}, {-40000, -32768}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Nearest16(c.in), c.out) << c.in;
}

TEST(AxisScaling, GetMaxValueAndGetMinValue) {
    // The entry with the largest magnitude is negative, so the modes can be told apart: mode 0
    // finds the largest value 5, mode 1 the smallest -8, mode 2 the largest magnitude 8, and the
    // unknown mode 3 gives 0.
    const std::vector<float> data = {3, -8, 5, 1};
    EXPECT_EQ(GetMaxValue(4, data, 0), 5);
    EXPECT_EQ(GetMaxValue(4, data, 1), -8);
    EXPECT_EQ(GetMaxValue(4, data, 2), 8);
    EXPECT_EQ(GetMaxValue(4, data, 3), 0);
    EXPECT_EQ(GetMinValue(4, data), -8);
    // Only the first n count; with none, element 0 still does.
    EXPECT_EQ(GetMaxValue(1, data, 2), 3);
    EXPECT_EQ(GetMinValue(0, data), 3);
    // A count beyond the data reads no further than the data.
    EXPECT_EQ(GetMaxValue(100, data, 0), 5);
}

// X comes from the number of samples raised to ten, 37 to 40, and Y from the larger magnitude of
// the two ends: 350 against 120, and 250 against 10. The layout stays 1 even when no reading is
// negative.
TEST(AxisScaling, XTUsesTheSampleCountAndTheLargerSideOfY) {
    CurveBuffer buffer;
    FillXT(buffer, Spread(37, -120, 350));
    EXPECT_EQ(ChooseAxes(buffer, {true, false, false, false}, CurveTypeCode::XT, 37),
              (AxisChoice{40, 350, 1}));

    CurveBuffer positive;
    FillXT(positive, Spread(20, 0, 85));
    EXPECT_EQ(ChooseAxes(positive, {true, false, false, false}, CurveTypeCode::XT, 20),
              (AxisChoice{20, 90, 1}));

    CurveBuffer below;
    FillXT(below, Spread(5, -250, 10));
    EXPECT_EQ(ChooseAxes(below, {true, false, false, false}, CurveTypeCode::XT, 5),
              (AxisChoice{10, 250, 1}));
}

// Both maxima are magnitudes, so X from -800 to -10 gives an axis of 800. With X starting at 0 the
// Y range decides the layout: 900/5 = 180 gives layout 2, while 900/300 = 3 gives layout 1.
TEST(AxisScaling, XYLayoutFollowsTheRatios) {
    const struct {
        const char* name;
        float x0, x1, y0, y1;
        AxisChoice out;
    } cases[] = {
        {"r1 below 100", 10, 500, -300, 200, {500, 300, 2}},
        {"xmin 0, Y ratio 180", 0, 800, -5, 900, {800, 900, 2}},
        {"xmin 0, Y ratio 3", 0, 800, -300, 900, {800, 900, 1}},
        {"xmin 0, Y all positive", 0, 800, 1, 900, {800, 900, 2}},
        {"negative X", -800, -10, -40, 40, {800, 40, 2}},
    };
    for (const auto& c : cases) {
        CurveBuffer buffer;
        FillXY(buffer, Spread(11, c.x0, c.x1), Spread(11, c.y0, c.y1));
        EXPECT_EQ(ChooseAxes(buffer, {true, false, false, false}, CurveTypeCode::XY, 11), c.out)
            << c.name;
    }
}

// All the curves stay in the same buffer, so only the four flags keep the 9000 of curve 3 out of
// the axis of curve 0. Curve 2 has no channel and is never switched on here.
TEST(AxisScaling, OnlyTheCurvesThatAreOnCount) {
    CurveBuffer buffer;
    SampleBlockArray blocks{};
    const CurveChannels xs{{{1, 1}, {1, 2}, {}, {1, 3}}};
    // The three series differ widely in magnitude, 30, 500 and 9000, so the resulting maximum
    // tells which curves were looked at.
    const float curve0[] = {10, 20, 30};
    const float curve1[] = {-500, 400, 5};
    const float curve3[] = {9000, 9000, 9000};
    for (int k = 0; k < 3; ++k) {
        blocks[0].Readings[0] = curve0[k];
        blocks[0].Readings[1] = curve1[k];
        blocks[0].Readings[2] = curve3[k];
        buffer.StorePoint(k, blocks, CurveTypeCode::XT, xs, {});
    }
    const CurveTypeCode xt = CurveTypeCode::XT;
    EXPECT_EQ(ChooseAxes(buffer, {true, false, false, false}, xt, 3).yMax, 30);
    EXPECT_EQ(ChooseAxes(buffer, {true, true, false, false}, xt, 3).yMax, 500);
    EXPECT_EQ(ChooseAxes(buffer, {false, false, false, true}, xt, 3).yMax, 9000);
    // Points past the sample count are not looked at.
    EXPECT_EQ(ChooseAxes(buffer, {false, true, false, false}, xt, 1).yMax, 500);
    // With one sample only the first reading, 10, counts; the 30 stored at index 2 must not widen
    // the axis.
    EXPECT_EQ(ChooseAxes(buffer, {true, false, false, false}, xt, 1).yMax, 10);
}

// The buffer holds no stored point: the X axis of an X-T curve depends on the count alone, and the
// largest count must still end at the axis limit.
TEST(AxisScaling, AFullFileKeepsItsXAxisWithinSixteenBits) {
    CurveBuffer buffer;
    EXPECT_EQ(
        ChooseAxes(buffer, {true, false, false, false}, CurveTypeCode::XT, kMaxSampleCount).xMax,
        kAxisLimit);
}

// X is divided by 10, or by 5 in layout 2; Y is divided by 5, or by 10 in layout 0. So 120 gives
// 12 or 24. Small maxima keep the fraction, 4 giving 0.4, while larger ones give whole steps that
// are cut, not rounded: 50000 is first limited to 32767 and gives 3276, not 3277.
TEST(AxisScaling, DefaultSteps) {
    const struct {
        float xMax, yMax;
        int layout;
        float xStep, yStep;
    } cases[] = {
        {120, 40, 1, 12, 8},   {120, 40, 2, 24, 8},   {4, 50, 0, 0.4f, 5},
        {40, 350, 1, 4, 70},   {3, 4, 1, 0.3f, 0.8f}, {9, 4.5f, 0, 0.9f, 0.45f},
        {125, 125, 0, 12, 12}, {100, 100, 0, 10, 10}, {50000, 20, 0, 3276, 2},
    };
    for (const auto& c : cases) {
        const std::optional<AxisSteps> s = DefaultSteps(c.xMax, c.yMax, c.layout);
        // This has to stop the test, as the next lines read through the optional. A maximum of 0
        // gives no steps at all, as the two checks after the loop show.
        ASSERT_TRUE(s.has_value());
        EXPECT_FLOAT_EQ(s->x, c.xStep) << c.xMax << " layout " << c.layout;
        EXPECT_FLOAT_EQ(s->y, c.yStep) << c.yMax << " layout " << c.layout;
    }
    EXPECT_FALSE(DefaultSteps(0, 40, 1).has_value());
    EXPECT_FALSE(DefaultSteps(40, 0, 1).has_value());
}

TEST(AxisScaling, TickPlans) {
    const struct {
        const char* name;
        float max, step;
        int threshold, divisor;
        TickPlan out;
    } cases[] = {
        {"typed step", 100, 25, 10, 10, {100, 25, 4}},
        {"zero step gets the default", 100, 0, 10, 10, {100, 10, 10}},
        {"step rounding to zero", 100, 0.4f, 10, 10, {100, 10, 10}},
        {"maximum and step rounded", 120.4f, 12.6f, 10, 10, {120, 13, 9}},
        {"small maximum keeps its fraction", 4, 0.4f, 10, 10, {4, 0.4f, 10}},
        {"small maximum, zero step", 4, 0, 10, 10, {4, 0.4f, 10}},
        {"layout divisor 5", 120, 0, 5, 5, {120, 24, 5}},
        {"negative step ticks nothing", 100, -10, 10, 10, {100, -10, -10}},
        {"step wider than the axis", 100, 300, 10, 10, {100, 300, 0}},
        {"too many ticks", 20000, 1, 10, 10, {20000, 2000, 10}},
        {"too many ticks below the threshold", 4, 0.0001f, 10, 10, {4, 0.4f, 10}},
        {"exactly the limit", 1000, 1, 10, 10, {1000, 1, 1000}},
        {"maximum limited", 50000, 0, 10, 10, {32767, 3276, 10}},
        {"infinite maximum limited",
         std::numeric_limits<float>::infinity(),
         0,
         10,
         10,
         {32767, 3276, 10}},
    };
    for (const auto& c : cases) {
        const TickPlan p = PlanTicks(c.max, c.step, c.threshold, c.divisor);
        EXPECT_FLOAT_EQ(p.max, c.out.max) << c.name;
        EXPECT_FLOAT_EQ(p.step, c.out.step) << c.name;
        EXPECT_EQ(p.count, c.out.count) << c.name;
    }
}

// A span is a range of tick numbers with both ends included. No X span ticks zero: layouts 0 and 1
// start at 1 and layout 2 skips it. The Y spans of layouts 0 and 2 do include it.
TEST(AxisScaling, TickSpans) {
    const TickSpan x2 = XTickSpan(2, 5);
    EXPECT_EQ(x2.from, -5);
    EXPECT_EQ(x2.to, 5);
    EXPECT_TRUE(x2.skipZero);
    for (const int layout : {0, 1}) {
        const TickSpan x = XTickSpan(layout, 5);
        EXPECT_EQ(x.from, 1);
        EXPECT_EQ(x.to, 5);
    }
    const TickSpan y0 = YTickSpan(0, 5);
    EXPECT_EQ(y0.from, 0);
    EXPECT_EQ(y0.to, 5);
    const TickSpan y2 = YTickSpan(2, 5);
    EXPECT_EQ(y2.from, -5);
    EXPECT_FALSE(y2.skipZero);
    // A negative count ticks nothing in any layout.
    for (int layout = 0; layout < kAxisLayoutCount; ++layout) {
        // A start beyond the end makes a loop over the span run zero times. PlanTicks really hands
        // out such counts: a step of -10 on an axis of 100 gives -10.
        EXPECT_GT(XTickSpan(layout, -3).from, XTickSpan(layout, -3).to);
        EXPECT_GT(YTickSpan(layout, -3).from, YTickSpan(layout, -3).to);
    }
}

// With both maxima at 100 the margins can be read off directly: layout 0 leaves 2 on the left, 1
// above, 5 on the right and 5 below. User Y grows upwards, so top is the larger number. Layout 1
// moves the bottom to -108 and layout 2 also moves the left edge to -107.
TEST(AxisScaling, VisibleAreas) {
    const struct {
        int layout;
        UserArea area;
    } cases[] = {
        {0, {-2, 101, 105, -5}},
        {1, {-2, 102, 105, -108}},
        {2, {-107, 104, 112, -110}},
        {7, {-2, 101, 105, -5}},  // unknown layouts read as layout 0
    };
    for (const auto& c : cases) {
        const UserArea a = VisibleArea(c.layout, 100, 100);
        EXPECT_DOUBLE_EQ(a.left, c.area.left) << c.layout;
        EXPECT_DOUBLE_EQ(a.top, c.area.top) << c.layout;
        EXPECT_DOUBLE_EQ(a.right, c.area.right) << c.layout;
        EXPECT_DOUBLE_EQ(a.bottom, c.area.bottom) << c.layout;
    }
}

TEST(AxisText, AxisTextWritesTheShortestForm) {
    EXPECT_EQ(AxisText(40), QStringLiteral("40"));
    // The text must be the shortest one for a float: 0.4f widened to double and written in full
    // would show the digits behind 0.4.
    EXPECT_EQ(AxisText(0.4f), QStringLiteral("0.4"));
    EXPECT_EQ(AxisText(32767), QStringLiteral("32767"));
    EXPECT_EQ(AxisText(-12.5f), QStringLiteral("-12.5"));
}

}  // namespace
}  // namespace zt
