// Alarm limits judged on the measured value: reading x strain factor, not rounded, in
// the point's unit, with the states that leave no value to judge taking precedence.

#include "compute/alarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "compute_fixture.h"

namespace zt {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Point 3 of a balanced box whose strain factor is the channel correction (bridge mode
// "方式二", gauge factor 2.000, no lead).
BoxParams BoxWithAlarm(uint8_t mode, int16_t limit, float factor) {
    BoxParams box = test::BalancedDefaultBox();
    box.BridgeMode[0] = 1;
    box.Correction[3] = factor;
    box.AlarmMode[3] = mode;
    box.AlarmLimit[3] = limit;
    return box;
}

TEST(AlarmTest, ModeLimitReadingAndFactorGiveTheAlarm) {
    const struct {
        uint8_t mode;
        int16_t limit;
        float reading;
        float factor;
        PointAlarm alarm;
    } cases[] = {
        {0, 100, 1000, 1, PointAlarm::None},     // no alarm set
        {1, 100, 201, 0.5f, PointAlarm::High},   // 100.5 above 100
        {1, 100, 200, 0.5f, PointAlarm::None},   // 100 is not above 100
        {1, 100, 150, 1, PointAlarm::High},      // the factor counts: 150 ...
        {1, 100, 150, 0.5f, PointAlarm::None},   // ... and 75
        {1, -50, -40, 1, PointAlarm::High},      // negative limits
        {1, 100, -500, 1, PointAlarm::None},     // an upper limit ignores low values
        {2, -50, -120, 0.5f, PointAlarm::Low},   // -60 below -50
        {2, -50, -100, 0.5f, PointAlarm::None},  // -50 is not below -50
        {2, 10, 19, 0.5f, PointAlarm::Low},      // 9.5, not rounded to 10
        {2, 10, 1000, 1, PointAlarm::None},      // a lower limit ignores high values
        {3, 0, 1000, 1, PointAlarm::None},       // a damaged mode sets no alarm
        {255, 0, -1000, 1, PointAlarm::None},
        {1, -100, kOverflowMark, 1, PointAlarm::None},  // overflowed: no value
        {1, -100, kNaN, 1, PointAlarm::None},
        {1, -100, kInf, 1, PointAlarm::None},
        {2, 100, -kInf, 1, PointAlarm::None},
        {1, 0, 3e38f, 2, PointAlarm::None},  // beyond the float range once converted
    };
    for (const auto& c : cases) {
        const BoxParams box = BoxWithAlarm(c.mode, c.limit, c.factor);
        EXPECT_EQ(EvaluateAlarm(box, 3, c.reading), c.alarm)
            << "mode " << int{c.mode} << ", limit " << c.limit << ", reading " << c.reading
            << ", factor " << c.factor;
    }
}

TEST(AlarmTest, PointsWithoutAValueAreNeverInAlarm) {
    BoxParams box = BoxWithAlarm(1, 0, 1);
    ASSERT_EQ(EvaluateAlarm(box, 3, 10), PointAlarm::High);
    box.Unbalanced[3] = 1;
    EXPECT_EQ(EvaluateAlarm(box, 3, 10), PointAlarm::None);
    box.Unbalanced[3] = 0;
    box.FirstPoint = 4;
    EXPECT_EQ(EvaluateAlarm(box, 3, 10), PointAlarm::None);
    box.FirstPoint = 0;
    box.LastPoint = 2;
    EXPECT_EQ(EvaluateAlarm(box, 3, 10), PointAlarm::None);
    EXPECT_EQ(EvaluateAlarm(box, -1, 10), PointAlarm::None);
    EXPECT_EQ(EvaluateAlarm(box, kPointSlots, 10), PointAlarm::None);
}

TEST(AlarmTest, CountsThePointsOfTheWorkingBoxesOfThePassShown) {
    AppContext ctx;
    test::MakeWorking(ctx, {1, 4});
    for (const int b : {1, 4, 7}) {  // box 7 does not work
        BoxParams& box = ctx.BoxTable[static_cast<size_t>(b)];
        box.AlarmMode.fill(kAlarmAbove);
        box.AlarmLimit.fill(500);
        ctx.SampleBlocks[static_cast<size_t>(b)].Readings.fill(100);
    }
    ctx.SampleBlocks[1].Readings[0] = 600;
    ctx.SampleBlocks[1].Readings[9] = 501;
    ctx.SampleBlocks[4].Readings[5] = 1000;
    ctx.SampleBlocks[4].Readings[12] = 1000;  // beyond the ten points a box measures
    ctx.SampleBlocks[7].Readings[2] = 1000;
    ctx.BoxTable[4].AlarmMode[6] = kAlarmBelow;  // 100 below 500
    EXPECT_EQ(AlarmCount(ctx.BoxTable[1], ctx.SampleBlocks[1]), 2);
    EXPECT_EQ(AlarmCount(ctx.BoxTable[4], ctx.SampleBlocks[4]), 2);
    EXPECT_EQ(AlarmCount(ctx), 4);
}

TEST(AlarmTest, ARosetteTakesTheAlarmOfItsFirstElementInAlarm) {
    BoxParams box = test::BalancedDefaultBox();
    SampleBlock block;
    box.RosetteType[2] = 4;  // four gauges on points 5..8
    box.RosettePoint1[2] = 5, box.RosettePoint2[2] = 6, box.RosettePoint3[2] = 7,
    box.RosettePoint4[2] = 8;
    EXPECT_EQ(RosetteAlarm(box, block, 2), PointAlarm::None);
    box.AlarmMode[7] = kAlarmBelow;  // the fourth gauge
    box.AlarmLimit[7] = -10;
    block.Readings[7] = -20;
    EXPECT_EQ(RosetteAlarm(box, block, 2), PointAlarm::Low);
    box.AlarmMode[5] = kAlarmAbove;  // the second gauge comes first
    block.Readings[5] = 1;
    EXPECT_EQ(RosetteAlarm(box, block, 2), PointAlarm::High);
    box.RosetteType[2] = 0;
    EXPECT_EQ(RosetteAlarm(box, block, 2), PointAlarm::None);
    EXPECT_EQ(RosetteAlarm(box, block, 20), PointAlarm::None);
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

// The line a curve draws is where the alarm begins: a reading on the line is no alarm,
// one just past it on the alarm's side is.
TEST(AlarmTest, TheLimitReadingIsWhereTheAlarmBegins) {
    const struct {
        uint8_t mode;
        int16_t limit;
        float factor;
        PointAlarm side;
        float reading;
    } cases[] = {
        {1, 100, 0.5f, PointAlarm::High, 200}, {1, -50, 1, PointAlarm::High, -50},
        {2, -50, 0.5f, PointAlarm::Low, -100}, {2, 10, 4, PointAlarm::Low, 2.5f},
        {1, 100, -2, PointAlarm::High, -50},  // a negative factor turns the readings round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << int{c.mode} << ", limit " << c.limit << ", factor " << c.factor);
        const BoxParams box = BoxWithAlarm(c.mode, c.limit, c.factor);
        const std::optional<AlarmLimitLine> line = AlarmLimitReading(box, 3);
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->side, c.side);
        EXPECT_FLOAT_EQ(line->reading, c.reading);
        EXPECT_EQ(EvaluateAlarm(box, 3, line->reading), PointAlarm::None);
        const bool upward = (c.side == PointAlarm::High) == (c.factor > 0);
        const float step = std::max(std::fabs(line->reading) * 1e-3f, 1e-3f);
        const float past = line->reading + (upward ? step : -step);
        EXPECT_EQ(EvaluateAlarm(box, 3, past), c.side) << past;
    }
}

TEST(AlarmTest, NoLimitLineWithoutALimitOrAFactor) {
    EXPECT_FALSE(AlarmLimitReading(BoxWithAlarm(0, 100, 1), 3).has_value());
    EXPECT_FALSE(AlarmLimitReading(BoxWithAlarm(3, 100, 1), 3).has_value());
    EXPECT_FALSE(AlarmLimitReading(BoxWithAlarm(1, 100, 0), 3).has_value());
    EXPECT_FALSE(AlarmLimitReading(BoxWithAlarm(1, 100, 1), 10).has_value());
}

}  // namespace
}  // namespace zt
