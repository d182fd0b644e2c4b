#pragma once
// The drawing area of the curve window. It keeps its picture (what was drawn stays until
// it is cleared, and is what the window copies and prints) and a user coordinate system
// in which the axis maxima are the data values themselves, Y growing upwards.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <span>

#include "axis_scaling.h"

namespace zt {

class PicDraw : public QWidget {
    Q_OBJECT

  public:
    // 7530 x 7350 twips.
    static constexpr int kWidth = 502;
    static constexpr int kHeight = 490;

    explicit PicDraw(QWidget* parent = nullptr);

    // Clears the picture to white.
    void Cls();
    // The area that fills the picture from its left to its right edge and from its top to
    // its bottom edge. An area without extent is refused and the old one kept.
    void Scale(const UserArea& area);
    // The pixel a point in user coordinates falls on.
    [[nodiscard]] QPointF Map(double x, double y) const;

    [[nodiscard]] const QImage& Picture() const { return image_; }
    // The area the picture shows, in user coordinates.
    [[nodiscard]] const UserArea& Area() const { return area_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class PicPainter;
    QImage image_;
    UserArea area_{0, 0, kWidth, kHeight};
};

// Draws into the picture of a PicDraw in its user coordinates; the widget repaints when
// the painter ends.
class PicPainter {
  public:
    explicit PicPainter(PicDraw& pic);
    ~PicPainter();
    PicPainter(const PicPainter&) = delete;
    PicPainter& operator=(const PicPainter&) = delete;

    void Line(double x1, double y1, double x2, double y2, const QColor& colour,
              Qt::PenStyle style = Qt::SolidLine);
    // The text with its top-left corner at (x, y).
    void Print(double x, double y, const QString& text);
    // The lines from point i - 1 to point i, i = 1 .. n - 1. Runs of points on one pixel
    // column are drawn as that column's first, lowest, highest and last point, which
    // covers the same pixels; a point that is not a number breaks the line.
    void Polyline(std::span<const float> xs, std::span<const float> ys, int n,
                  const QColor& colour);

  private:
    void SetPen(const QColor& colour, Qt::PenStyle style);
    PicDraw& pic_;
    QPainter painter_;
};

}  // namespace zt
