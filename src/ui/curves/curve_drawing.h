#pragma once
// The axes and the curves as they are drawn into the picture of PicDraw.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "curve_buffer.h"
#include "model/settings_store.h"  // kCurveColorValues
#include "pic_draw.h"

namespace zt {

[[nodiscard]] QColor CurveColor(int curve);

struct AxisRequest {
    float xMax = 0;
    float yMax = 0;
    float xStep = 0;  // 0: the layout's default step
    float yStep = 0;
    int layout = 0;
    bool gridOn = true;
};

// What the four axis text boxes show after drawing; all empty when nothing was drawn.
struct AxisOutcome {
    bool drawn = false;
    float xMax = 0;
    float yMax = 0;
    float xStep = 0;
    float yStep = 0;
};

// Clears the picture, scales it to the layout's visible area and draws the axis lines,
// the tick labels and, with gridOn, the dotted grid. A zero maximum draws nothing and
// leaves the picture and its scale as they were.
[[nodiscard]] AxisOutcome DrawAxisCoordinate(PicDraw& pic, const AxisRequest& request);

// The first n points of every curve that is on, over what the picture holds, in the
// order 0..3 so that a later curve covers an earlier one.
void DrawingCurve(PicDraw& pic, const CurveBuffer& buffer, const CurveFlags& curveOn, int n);

// The alarm limit of a plotted channel, a dashed line across the whole picture: across
// at a Y reading, or upright at an X reading (the X channel of an X-Y curve).
struct LimitLine {
    bool upright = false;
    float at = 0;
    QColor colour;
};
// The limits of the channels of the curves that are on, coloured by the side they watch.
[[nodiscard]] std::vector<LimitLine> AlarmLimitLines(const BoxRecords& boxes,
                                                     const CurveChannels& xChannels,
                                                     const CurveChannels& yChannels,
                                                     const CurveFlags& curveOn, CurveTypeCode type,
                                                     const QColor& high, const QColor& low);
void DrawLimitLines(PicDraw& pic, const std::vector<LimitLine>& lines);

// "当前值：" and the last of the first n points; the caption the label starts with
// ("当前值 ") when there is no point yet.
[[nodiscard]] QString CurveReadout(const CurveBuffer& buffer, int curve, int n, CurveTypeCode type);

}  // namespace zt
