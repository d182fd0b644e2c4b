/*
 * Keeps the curve picture in an off-screen image and draws into it in user coordinates. Scale sets
 * the area the picture covers, and Map turns its points into pixels for the painter's lines, texts
 * and curves. Painting the widget just copies the image, so drawings survive a repaint. A
 * PicPainter holds the image from construction to destruction, and Qt allows one active painter
 * per image, so two must not overlap on the same PicDraw.
 */
#include "pic_draw.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace zt {

namespace {

// Far outside the picture, yet well inside what the rasteriser's fixed-point coordinates
// hold, so a wild reading still draws its line in the right direction.
constexpr double kPixelLimit = 1e6;

double Limited(double v) {
    return std::clamp(v, -kPixelLimit, kPixelLimit);
}

// The points of one pixel column, kept as first, lowest, highest and last.
class ColumnRun {
  public:
    void Start(const QPointF& p, int column) {
        column_ = column;
        first_ = low_ = high_ = last_ = p;
        lowIndex_ = highIndex_ = count_ = 0;
        open_ = true;
    }
    [[nodiscard]] bool Open() const { return open_; }
    [[nodiscard]] int Column() const { return column_; }
    // Strict comparisons keep the earliest of equal extremes, and the indices remember which
    // extreme came first.
    void Add(const QPointF& p) {
        ++count_;
        if (p.y() < low_.y()) {
            low_ = p;
            lowIndex_ = count_;
        }
        if (p.y() > high_.y()) {
            high_ = p;
            highIndex_ = count_;
        }
        last_ = p;
    }
    // Emits the extremes in order of arrival. Heights 5, 9, 2, 7, 4 give 5, 9, 2, 4: the 9 came
    // before the 2, and the 7 lies within their span. A column with a single point yields one
    // vertex, because Append drops repeats.
    void FlushInto(QPolygonF& out) {
        if (!open_) return;
        Append(out, first_);
        if (lowIndex_ <= highIndex_) {
            Append(out, low_);
            Append(out, high_);
        } else {
            Append(out, high_);
            Append(out, low_);
        }
        Append(out, last_);
        open_ = false;
    }

  private:
    static void Append(QPolygonF& out, const QPointF& p) {
        if (out.isEmpty() || out.back() != p) out.append(p);
    }
    QPointF first_, low_, high_, last_;
    int lowIndex_ = 0, highIndex_ = 0, count_ = 0, column_ = 0;
    bool open_ = false;
};

}  // namespace

PicDraw::PicDraw(QWidget* parent) : QWidget(parent), image_(kWidth, kHeight, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("PicDraw"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(Qt::white);
}

void PicDraw::Cls() {
    image_.fill(Qt::white);
    update();
}

void PicDraw::Scale(const UserArea& area) {
    const double w = area.right - area.left;
    const double h = area.bottom - area.top;
    // Map divides by both extents, so zero or non-finite ones must not get in.
    if (!std::isfinite(w) || !std::isfinite(h) || w == 0 || h == 0) return;
    area_ = area;
}

// With top 10 and bottom 0, y = 10 maps to pixel 0 and y = 0 to pixel 490, so values grow upwards.
QPointF PicDraw::Map(double x, double y) const {
    const double px = (x - area_.left) * kWidth / (area_.right - area_.left);
    const double py = (y - area_.top) * kHeight / (area_.bottom - area_.top);
    return {Limited(px), Limited(py)};
}

void PicDraw::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

PicPainter::PicPainter(PicDraw& pic) : pic_(pic), painter_(&pic.image_) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setFont(pic.font());
}

PicPainter::~PicPainter() {
    painter_.end();
    pic_.update();
}

void PicPainter::SetPen(const QColor& colour, Qt::PenStyle style) {
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    painter_.setPen(pen);
}

void PicPainter::Line(double x1, double y1, double x2, double y2, const QColor& colour,
                      Qt::PenStyle style) {
    SetPen(colour, style);
    painter_.drawLine(pic_.Map(x1, y1), pic_.Map(x2, y2));
}

void PicPainter::Print(double x, double y, const QString& text) {
    painter_.setPen(Qt::black);
    const QPointF topLeft = pic_.Map(x, y);
    // drawText places the baseline, so the ascent is added to make y the top of the text.
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + painter_.fontMetrics().ascent()), text);
}

void PicPainter::Polyline(std::span<const float> xs, std::span<const float> ys, int n,
                          const QColor& colour) {
    n = std::min({n, static_cast<int>(xs.size()), static_cast<int>(ys.size())});
    if (n < 2) return;
    SetPen(colour, Qt::SolidLine);
    QPolygonF line;
    ColumnRun run;
    const auto drawLine = [&] {
        run.FlushInto(line);
        // A lone point between two gaps draws nothing.
        if (line.size() > 1) painter_.drawPolyline(line);
        line.clear();
    };
    for (int i = 0; i < n; ++i) {
        const auto at = static_cast<size_t>(i);
        if (std::isnan(xs[at]) || std::isnan(ys[at])) {
            drawLine();
            continue;
        }
        const QPointF p = pic_.Map(xs[at], ys[at]);
        // floor keeps columns left of the edge apart: -0.5 falls in column -1, where a plain cast
        // would give 0.
        const int column = static_cast<int>(std::floor(p.x()));
        if (run.Open() && run.Column() == column) {
            run.Add(p);
            continue;
        }
        run.FlushInto(line);
        run.Start(p, column);
    }
    drawLine();
}

}  // namespace zt
