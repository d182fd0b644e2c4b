/*
 * Hands a finished picture to the clipboard, or prints it on one page under a title, keeping
 * nothing between calls.
 */
#include "curve_output.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

namespace zt {

namespace {

// The picture's pixels are screen pixels; on paper they keep their size on screen.
constexpr double kScreenDpi = 96.0;
constexpr int kTitlePixels = 16;

}  // namespace

QString CurvePrintTitle(CurveTypeCode type) {
    return type == CurveTypeCode::XY ? QCoreApplication::translate("FrmGraph", "X-Y曲线")
                                     : QCoreApplication::translate("FrmGraph", "X-T曲线");
}

void CopyPicture(const QImage& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return;
    clipboard->clear();
    clipboard->setImage(picture);
}

bool PrintPicture(QPrinter& printer, const QImage& picture, const QString& title) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Everything drawn after this is measured in screen pixels: at 600 dpi the scale is 6.25, so a
    // picture 960 pixels wide takes 10 inches.
    const double scale = printer.resolution() / kScreenDpi;
    painter.scale(scale, scale);
    QFont font = painter.font();
    font.setPixelSize(kTitlePixels);
    painter.setFont(font);
    const QPointF titleAt(picture.width() / 2.0, 10);
    // drawText takes the baseline, so the ascent is added to put the top of the title, not its
    // foot, at 10.
    painter.drawText(QPointF(titleAt.x(), titleAt.y() + painter.fontMetrics().ascent()), title);
    painter.drawImage(QPointF(10, 50), picture);
    return painter.end();
}

}  // namespace zt
