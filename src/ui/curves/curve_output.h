#pragma once
// The picture of the curves leaves the window on the clipboard or on paper.

#include <QImage>
#include <QString>

#include "curve_buffer.h"

class QPrinter;

namespace zt {

// "X-T曲线" or "X-Y曲线", whatever the main window shows.
[[nodiscard]] QString CurvePrintTitle(CurveTypeCode type);

// Empties the clipboard, then puts the picture on it as a bitmap.
void CopyPicture(const QImage& picture);

// One page: the title with its left edge at half the picture's width, 10 down, and the
// picture at (10, 50), all in the picture's pixels at screen size. False when the printer
// could not be started; the window ignores that, as every printing error.
[[nodiscard]] bool PrintPicture(QPrinter& printer, const QImage& picture, const QString& title);

}  // namespace zt
