/*
 * Checks how a pass of readings becomes one point per curve in a CurveBuffer, and what happens to
 * overflow, missing channels and indexes outside the buffer. The tests store passes by StorePoint,
 * directly or through the fixture's helpers, and read them back as X(curve)[k] and Y(curve)[k].
 * They rely on a new buffer holding zeros, so a zero can also mean that no point was stored. The
 * last test covers RawReading, which looks up a single channel.
 */
#include <gtest/gtest.h>

#include "curves_fixture.h"

namespace zt {
namespace {

using testing::FillXT;
using testing::kCurve0X;
using testing::kCurve0Y;
using testing::StoreReadings;

// In X-T the plotted channel is taken from the X list, although its reading becomes the Y of the
// point; the Y list stays empty.
TEST(CurveBuffer, XTPointsAreSampleIndexAndReading) {
    CurveBuffer buffer;
    FillXT(buffer, {12.5f, -40, 7});
    const float xs[] = {0, 1, 2};
    const float ys[] = {12.5f, -40, 7};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(buffer.X(0)[static_cast<size_t>(k)], xs[k]) << k;
        EXPECT_EQ(buffer.Y(0)[static_cast<size_t>(k)], ys[k]) << k;
    }
}

TEST(CurveBuffer, XYPointsAreTheTwoReadings) {
    CurveBuffer buffer;
    // Index 4 is stored without 0 to 3 before it, so points need not arrive in order.
    StoreReadings(buffer, 4, 300, -20, CurveTypeCode::XY);
    EXPECT_EQ(buffer.X(0)[4], 300);
    EXPECT_EQ(buffer.Y(0)[4], -20);
}

TEST(CurveBuffer, OverflowEntersAsZero) {
    CurveBuffer buffer;
    StoreReadings(buffer, 0, kOverflowMark, kOverflowMark, CurveTypeCode::XY);
    // In X-T only the reading can overflow, so X keeps the sample index 1 while Y becomes 0.
    StoreReadings(buffer, 1, kOverflowMark, 0, CurveTypeCode::XT);
    EXPECT_EQ(buffer.X(0)[0], 0);
    EXPECT_EQ(buffer.Y(0)[0], 0);
    EXPECT_EQ(buffer.X(0)[1], 1);
    EXPECT_EQ(buffer.Y(0)[1], 0);
}

TEST(CurveBuffer, CurvesWithoutTheirChannelsKeepTheirPoints) {
    CurveBuffer buffer;
    StoreReadings(buffer, 0, 5, 6, CurveTypeCode::XY);
    SampleBlockArray blocks{};
    // 50 and 60 differ from the 5 and 6 already stored, so a point written by mistake would show.
    blocks[0].Readings[0] = 50;
    blocks[0].Readings[1] = 60;
    // X-Y with the Y channel "无": no point, the old one stays.
    buffer.StorePoint(0, blocks, CurveTypeCode::XY, kCurve0X, CurveChannels{});
    EXPECT_EQ(buffer.X(0)[0], 5);
    EXPECT_EQ(buffer.Y(0)[0], 6);
    // No X channel at all, in either curve type.
    buffer.StorePoint(0, blocks, CurveTypeCode::XT, CurveChannels{}, kCurve0Y);
    // An X-T point would have set X to the index 0; the 5 shows that none was stored.
    EXPECT_EQ(buffer.X(0)[0], 5);
    // The other three curves had no channel throughout.
    for (int c = 1; c < kCurveCount; ++c)
        EXPECT_EQ(buffer.Y(c)[0], 0) << c;
}

TEST(CurveBuffer, HoldsEverySampleAFileCanCountAndNothingBeyond) {
    CurveBuffer buffer;
    // An assertion, because the last element is indexed below.
    ASSERT_EQ(buffer.X(0).size(), static_cast<size_t>(kMaxSampleCount));
    StoreReadings(buffer, kMaxSampleCount - 1, 0, 0, CurveTypeCode::XT);
    EXPECT_EQ(buffer.X(0)[kMaxSampleCount - 1], kMaxSampleCount - 1);
    // Outside the buffer: refused without a write (the sanitizer run sees any).
    StoreReadings(buffer, kMaxSampleCount, 1, 1, CurveTypeCode::XT);
    StoreReadings(buffer, -1, 1, 1, CurveTypeCode::XT);
    // An index of -1 that was clamped to the start would have left a 1 here.
    EXPECT_EQ(buffer.Y(0)[0], 0);
}

TEST(CurveBuffer, RawReadingOfAChannelOutsideTheBoxesIsZero) {
    SampleBlockArray blocks{};
    // Boxes and points of a channel count from 1, the arrays from 0, so this is channel 16-61, the
    // last one that exists. The loop tries the values just outside both ranges.
    blocks[15].Readings[60] = 9;
    EXPECT_EQ(RawReading(blocks, {16, 61}), 9);
    for (const CurveChannel ch : {CurveChannel{0, 1}, CurveChannel{17, 1}, CurveChannel{1, 0},
                                  CurveChannel{1, 62}, CurveChannel{-1, -1}})
        EXPECT_EQ(RawReading(blocks, ch), 0) << ch.box << "-" << ch.point;
}

}  // namespace
}  // namespace zt
