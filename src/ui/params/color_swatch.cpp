/*
 * Shows a colour as the frame's background and reports left clicks, leaving the choice of a new
 * colour to the listener; the platform picker is separate and turns a cancelled dialog into an
 * empty optional.
 */
#include "color_swatch.h"

#include <QColorDialog>
#include <QMouseEvent>

namespace zt {

ColorPicker PlatformColorPicker() {
    return [](const QColor& current, QWidget* parent) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    };
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    // Without this the Window colour set in SetColour would not be painted.
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    SetColour(Qt::red);
}

void ColorSwatch::SetColour(const QColor& colour) {
    colour_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the button outside the swatch does not count as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace zt
