// The picture as drawn: pixels of each curve's colour where its points map, axes and
// labels where the layout puts them, and nothing lost by the thinning of dense curves.

#include "ui/curves/pic_draw.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "curves_fixture.h"
#include "ui/curves/curve_drawing.h"

namespace zt {
namespace {

using testing::FillXT;

// Whether a pixel of the colour lies within `reach` pixels of the point.
bool ColourNear(const QImage& image, QPointF at, const QColor& colour, int reach = 1) {
    const int cx = static_cast<int>(std::floor(at.x()));
    const int cy = static_cast<int>(std::floor(at.y()));
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == colour) return true;
    return false;
}

// Pixels that are not white in the rectangle between two points of user coordinates.
int InkBetween(const PicDraw& pic, double x0, double y0, double x1, double y1) {
    const QPointF a = pic.Map(x0, y0);
    const QPointF b = pic.Map(x1, y1);
    const QRect r = QRectF(a, b).normalized().toAlignedRect();
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (pic.Picture().valid(x, y) && pic.Picture().pixelColor(x, y) != Qt::white) ++ink;
    return ink;
}

TEST(PicDraw, CurvesLieWhereTheirPointsMap) {
    PicDraw pic;
    const AxisOutcome axes = DrawAxisCoordinate(pic, {10, 100, 0, 0, 1, false});
    ASSERT_TRUE(axes.drawn);

    CurveBuffer buffer;
    SampleBlockArray blocks{};
    const CurveChannels xs{{{1, 1}, {1, 2}, {}, {}}};
    const float curve0[] = {30, 55, 45, 70};
    const float curve1[] = {-60, -35, -80, -50};
    for (int k = 0; k < 4; ++k) {
        blocks[0].Readings[0] = curve0[k];
        blocks[0].Readings[1] = curve1[k];
        buffer.StorePoint(k, blocks, CurveTypeCode::XT, xs, {});
    }
    DrawingCurve(pic, buffer, {true, true, false, false}, 4);

    const QImage& image = pic.Picture();
    const QColor black = CurveColor(0);
    const QColor red = CurveColor(1);
    ASSERT_EQ(red, QColor(255, 0, 0));
    for (int k = 1; k < 4; ++k) {
        EXPECT_TRUE(ColourNear(image, pic.Map(k, curve0[k]), black)) << "curve 0 point " << k;
        EXPECT_TRUE(ColourNear(image, pic.Map(k, curve1[k]), red)) << "curve 1 point " << k;
        const double mid0 = (curve0[k - 1] + curve0[k]) / 2.0;
        EXPECT_TRUE(ColourNear(image, pic.Map(k - 0.5, mid0), black)) << "segment " << k;
    }
    // A point after the last one drawn stays white, and so does the space between curves.
    EXPECT_FALSE(ColourNear(image, pic.Map(5, 30), black, 2));
    EXPECT_EQ(InkBetween(pic, 1.5, 40, 2.5, 5), 0);
}

TEST(PicDraw, ACurveOfOnePointDrawsNothing) {
    PicDraw pic;
    ASSERT_TRUE(DrawAxisCoordinate(pic, {10, 100, 0, 0, 0, false}).drawn);
    CurveBuffer buffer;
    FillXT(buffer, {50});
    const QImage before = pic.Picture();
    DrawingCurve(pic, buffer, {true, false, false, false}, 1);
    DrawingCurve(pic, buffer, {true, false, false, false}, 0);
    EXPECT_EQ(pic.Picture(), before);
}

TEST(PicDraw, ThinningKeepsASingleSpikeOfAFullBuffer) {
    PicDraw pic;
    ASSERT_TRUE(DrawAxisCoordinate(pic, {kAxisLimit, 100, 0, 0, 0, false}).drawn);
    CurveBuffer buffer;
    std::vector<float> readings(kCurveCapacity, 10.0f);
    readings[20001] = 90;
    readings[20002] = -0.5f;
    FillXT(buffer, readings, 3);
    DrawingCurve(pic, buffer, {false, false, false, true}, kCurveCapacity);

    const QColor blue = CurveColor(3);
    EXPECT_TRUE(ColourNear(pic.Picture(), pic.Map(20001, 90), blue));
    EXPECT_TRUE(ColourNear(pic.Picture(), pic.Map(20001, 50), blue));
    EXPECT_TRUE(ColourNear(pic.Picture(), pic.Map(5000, 10), blue));
    EXPECT_TRUE(ColourNear(pic.Picture(), pic.Map(kCurveCapacity - 1, 10), blue));
}

TEST(PicDraw, AZeroMaximumLeavesThePictureAndItsScale) {
    PicDraw pic;
    ASSERT_TRUE(DrawAxisCoordinate(pic, {10, 100, 0, 0, 1, true}).drawn);
    const QImage before = pic.Picture();
    const QPointF mapped = pic.Map(5, 50);
    for (const AxisRequest r : {AxisRequest{0, 100}, AxisRequest{10, 0}}) {
        const AxisOutcome out = DrawAxisCoordinate(pic, r);
        EXPECT_FALSE(out.drawn);
        EXPECT_EQ(pic.Picture(), before);
        EXPECT_EQ(pic.Map(5, 50), mapped);
    }
}

TEST(PicDraw, GridLinesAreDottedAndFollowTheSwitch) {
    PicDraw pic;
    ASSERT_TRUE(DrawAxisCoordinate(pic, {10, 100, 0, 0, 0, true}).drawn);
    // The vertical grid line of the tick at x = 5, from 0 to Ym.
    const QPointF upper = pic.Map(5, 95);
    const int top = static_cast<int>(upper.y());
    const int bottom = static_cast<int>(pic.Map(5, 5).y());
    int ink = 0;
    const int column = static_cast<int>(std::floor(upper.x()));
    for (int y = top; y <= bottom; ++y) {
        bool black = false;
        for (int x = column - 1; x <= column + 1; ++x)
            black = black || pic.Picture().pixelColor(x, y) == Qt::black;
        ink += black ? 1 : 0;
    }
    EXPECT_GT(ink, (bottom - top) / 5);
    EXPECT_LT(ink, bottom - top);

    ASSERT_TRUE(DrawAxisCoordinate(pic, {10, 100, 0, 0, 0, false}).drawn);
    EXPECT_EQ(InkBetween(pic, 4.8, 95, 5.2, 5), 0);
}

TEST(PicDraw, MirroredLayoutLabelsYAtZeroButNotX) {
    PicDraw pic;
    ASSERT_TRUE(DrawAxisCoordinate(pic, {100, 100, 0, 0, 2, false}).drawn);
    // Right below the origin sits the Y label "0"; left below it, where an X label "0"
    // would start (0.06 Xm to the left), there is nothing.
    EXPECT_GT(InkBetween(pic, 1, -1, 4, -5), 0);
    EXPECT_EQ(InkBetween(pic, -6, -1, -1, -5), 0);
    // The X label of tick 1 (20) is there.
    EXPECT_GT(InkBetween(pic, 14, -1, 20, -5), 0);
}

TEST(PicDraw, AxisOutcomeReportsWhatTheBoxesShow) {
    PicDraw pic;
    const AxisOutcome a = DrawAxisCoordinate(pic, {100.4f, 4, 0, 0, 0, true});
    EXPECT_TRUE(a.drawn);
    EXPECT_FLOAT_EQ(a.xMax, 100);
    EXPECT_FLOAT_EQ(a.xStep, 10);
    EXPECT_FLOAT_EQ(a.yMax, 4);
    EXPECT_FLOAT_EQ(a.yStep, 0.4f);
    const AxisOutcome limited = DrawAxisCoordinate(pic, {90000, 50, 1, 0, 1, true});
    EXPECT_FLOAT_EQ(limited.xMax, kAxisLimit);
    EXPECT_FLOAT_EQ(limited.xStep, 3276);  // a step of 1 would give 32767 ticks
}

TEST(CurveReadout, ShowsTheLastPoint) {
    CurveBuffer xt;
    FillXT(xt, {3, 7, 12.5f});
    EXPECT_EQ(CurveReadout(xt, 0, 3, CurveTypeCode::XT), QStringLiteral("当前值：12.5"));
    EXPECT_EQ(CurveReadout(xt, 0, 2, CurveTypeCode::XT), QStringLiteral("当前值：7"));

    CurveBuffer xy;
    testing::FillXY(xy, {1, 2.25f}, {-3, 1.0f / 3});
    EXPECT_EQ(CurveReadout(xy, 0, 2, CurveTypeCode::XY), QStringLiteral("当前值：2.25,0.333"));

    // No stored sample: the opening caption, and nothing read before the buffer.
    EXPECT_EQ(CurveReadout(xt, 0, 0, CurveTypeCode::XT), QStringLiteral("当前值 "));
    EXPECT_EQ(CurveReadout(xt, 0, -4, CurveTypeCode::XY), QStringLiteral("当前值 "));
}

}  // namespace
}  // namespace zt
