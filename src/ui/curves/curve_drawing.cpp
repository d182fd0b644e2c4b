/*
 * Draws the axes, the curves and the alarm limit lines into a PicDraw, and words the latest
 * reading. DrawAxisCoordinate clears the picture and sets its scale, so it has to run before
 * DrawingCurve and DrawLimitLines, which draw over what is there in the units of that scale. The
 * maxima and steps it returns are the ones used after limiting and rounding, which can differ from
 * those requested.
 */
#include "curve_drawing.h"

#include <QCoreApplication>
#include <algorithm>

#include "compute/alarm.h"
#include "compute/number_format.h"
#include "ui/common/colour_value.h"

namespace zt {

namespace {

const QString kReadoutFormat = QStringLiteral("0.###");

void DrawXTicks(PicPainter& p, const AxisRequest& r, const TickPlan& plan, float yMax) {
    const AxisLayoutParams& lp = LayoutParams(r.layout);
    const TickSpan span = XTickSpan(r.layout, plan.count);
    for (int i = span.from; i <= span.to; ++i) {
        if (span.skipZero && i == 0) continue;
        const float at = plan.step * static_cast<float>(i);
        const int16_t label = Nearest16(at);
        // The shift to the left is a share of the maximum, not of the text's width: 0.03 of a
        // maximum of 40 moves the label 1.2 units.
        p.Print(at - lp.xLabelOffset * plan.max, lp.xLabelHeight * yMax, QString::number(label));
        if (r.gridOn) p.Line(label, lp.yLineFrom * yMax, label, yMax, Qt::black, Qt::DotLine);
    }
}

// Grid lines start where the X axis line starts, so in a layout with mirrored X they cross the
// whole width from -xMax to xMax.
void DrawYTicks(PicPainter& p, const AxisRequest& r, const TickPlan& plan, float xMax) {
    const AxisLayoutParams& lp = LayoutParams(r.layout);
    const TickSpan span = YTickSpan(r.layout, plan.count);
    for (int i = span.from; i <= span.to; ++i) {
        const float at = plan.step * static_cast<float>(i);
        const int16_t label = Nearest16(at);
        p.Print(0, at, QString::number(label));
        if (r.gridOn) p.Line(lp.xLineFrom * xMax, label, xMax, label, Qt::black, Qt::DotLine);
    }
}

}  // namespace

QColor CurveColor(int curve) {
    // A curve number outside the colour table makes at() throw.
    return ColorOfValue(kCurveColorValues.at(static_cast<size_t>(curve)));
}

AxisOutcome DrawAxisCoordinate(PicDraw& pic, const AxisRequest& request) {
    if (request.xMax == 0 || request.yMax == 0) return {};
    AxisRequest r = request;
    // PlanTicks limits its maximum too, but the scale and the axis lines need the same value: a
    // request of 40000 is drawn as 32767 throughout.
    r.xMax = std::clamp(r.xMax, -kAxisLimit, kAxisLimit);
    r.yMax = std::clamp(r.yMax, -kAxisLimit, kAxisLimit);
    const AxisLayoutParams& lp = LayoutParams(r.layout);

    pic.Cls();
    pic.Scale(VisibleArea(r.layout, r.xMax, r.yMax));
    PicPainter p(pic);
    p.Line(lp.xLineFrom * r.xMax, 0, r.xMax, 0, Qt::black);
    p.Line(0, lp.yLineFrom * r.yMax, 0, r.yMax, Qt::black);

    const TickPlan x = PlanTicks(r.xMax, r.xStep, lp.xThreshold, lp.xDivisor);
    DrawXTicks(p, r, x, r.yMax);
    const TickPlan y = PlanTicks(r.yMax, r.yStep, lp.yThreshold, lp.yDivisor);
    // The Y grid lines end at the planned X maximum, which may have been rounded, so the X axis
    // has to be planned first.
    DrawYTicks(p, r, y, x.max);
    return {true, x.max, y.max, x.step, y.step};
}

void DrawingCurve(PicDraw& pic, const CurveBuffer& buffer, const CurveFlags& curveOn, int n) {
    // The buffer holds kCurveCapacity points for a curve, so a larger count would run past its
    // end.
    n = std::clamp(n, 0, kCurveCapacity);
    PicPainter p(pic);
    for (int c = 0; c < kCurveCount; ++c) {
        if (curveOn[static_cast<size_t>(c)]) p.Polyline(buffer.X(c), buffer.Y(c), n, CurveColor(c));
    }
}

std::vector<LimitLine> AlarmLimitLines(const BoxRecords& boxes, const CurveChannels& xChannels,
                                       const CurveChannels& yChannels, const CurveFlags& curveOn,
                                       CurveTypeCode type, const QColor& high, const QColor& low) {
    std::vector<LimitLine> lines;
    const auto add = [&](CurveChannel channel, bool upright) {
        // Box and point count from 1, with 0 for none, so they are checked before 1 is taken off:
        // box 3, point 5 looks up index 2 and point 4.
        if (channel.box < 1 || channel.box > kBoxCount || channel.point < 1) return;
        const std::optional<AlarmLimitLine> limit =
            AlarmLimitReading(boxes[static_cast<size_t>(channel.box - 1)], channel.point - 1);
        if (limit)
            lines.push_back(
                {upright, limit->reading, limit->side == PointAlarm::High ? high : low});
    };
    for (size_t c = 0; c < kCurveCount; ++c) {
        if (!curveOn[c]) continue;
        if (type == CurveTypeCode::XT) {
            // An X-T curve plots its X channel's reading upwards against the sample number, so
            // that channel's limit lies across; in X-Y the same channel runs along the X axis and
            // its limit stands upright.
            add(xChannels[c], false);
        } else {
            add(xChannels[c], true);
            add(yChannels[c], false);
        }
    }
    return lines;
}

void DrawLimitLines(PicDraw& pic, const std::vector<LimitLine>& lines) {
    // The lines span the area the picture is scaled to now; drawing the axes afterwards would wipe
    // them.
    const UserArea& a = pic.Area();
    PicPainter p(pic);
    for (const LimitLine& line : lines) {
        if (line.upright) {
            p.Line(line.at, a.top, line.at, a.bottom, line.colour, Qt::DashLine);
        } else {
            p.Line(a.left, line.at, a.right, line.at, line.colour, Qt::DashLine);
        }
    }
}

QString CurveReadout(const CurveBuffer& buffer, int curve, int n, CurveTypeCode type) {
    n = std::min(n, kCurveCapacity);
    // Leaving here keeps n - 1 from wrapping to a huge index when there are no points.
    if (n <= 0) return QCoreApplication::translate("FrmGraph", "当前值 ");
    const auto last = static_cast<size_t>(n - 1);
    const QString y = FormatNumber(buffer.Y(curve)[last], kReadoutFormat);
    QString text = QCoreApplication::translate("FrmGraph", "当前值：");
    if (type == CurveTypeCode::XY)
        text += FormatNumber(buffer.X(curve)[last], kReadoutFormat) + QLatin1Char(',');
    return text + y;
}

}  // namespace zt
