/*
 * Prints the data grid as a picture under a caption line and leaves the same picture on the
 * clipboard. PrintDataGrid prepares the row labels, GridPicture redraws the cells as an image, and
 * PrintGridPage places caption and image on one page. Positions are kept in twips and turned into
 * printer pixels by the printer's resolution.
 */
#include "print_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "compute/rosette_rows.h"
#include "main_window.h"
#include "model/app_context.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

constexpr double kCaptionX = 100;
constexpr double kCaptionY = 500;
constexpr double kPictureGap = 300;
constexpr double kTwipsPerInch = 1440;

int RoundPx(double v) {
    return static_cast<int>(std::lround(v));
}

// Rows of the mode, head row included: one per working box, or one per rosette.
int PictureRows(const AppContext& ctx) {
    // The added row is the head row: 3 working boxes give 4 rows.
    if (ctx.DisplayMode == DisplayModeCode::Rosettes) return RosetteRowCount(ctx) + 1;
    return ctx.WorkingBoxCount + 1;
}

}  // namespace

QImage GridPicture(const FlexGrid& grid, int rows) {
    // The count comes from the boxes or rosettes, not from the grid, so it is held to the rows the
    // grid has.
    rows = std::clamp(rows, 1, grid.Rows());
    const int cols = grid.Cols();
    int width = 0;
    for (int c = 0; c < cols; ++c)
        width += grid.ColWidthPixels(c);
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += grid.RowHeightPixels(r);
    // drawRect puts the right and bottom lines one pixel past the cell: columns of 60 and 40 end
    // in a line at x = 100, which needs 101 pixels.
    QImage picture(std::max(1, width) + 1, height + 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setFont(grid.font());
    p.setPen(Qt::black);
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        const int h = grid.RowHeightPixels(r);
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            const QRect cell(x, y, grid.ColWidthPixels(c), h);
            p.drawRect(cell);
            p.drawText(cell, Qt::AlignCenter, grid.TextMatrix(r, c));
            x += cell.width();
        }
        y += h;
    }
    return picture;
}

bool PrintGridPage(QPrinter& printer, const QString& captionLine, const QFont& font,
                   const QImage& picture) {
    QPainter p;
    if (!p.begin(&printer)) return false;
    // The painter's origin is the printable area's top left; positions are in twips.
    const double perTwip = printer.resolution() / kTwipsPerInch;
    p.setFont(font);
    // Measured for the printer, as screen metrics would give the wrong line height at its
    // resolution.
    const QFontMetrics metrics(font, &printer);
    // At 600 dpi a twip is 0.4167 pixels, so x is 42 and lineTop is 208.
    const int x = RoundPx(kCaptionX * perTwip);
    const int lineTop = RoundPx(kCaptionY * perTwip);
    // drawText takes the baseline, so the ascent is added to make lineTop the top of the text.
    p.drawText(x, lineTop + metrics.ascent(), captionLine);
    const int pictureTop = lineTop + metrics.height() + RoundPx(kPictureGap * perTwip);

    // The picture keeps its screen size in twips and is only ever shrunk: 6000 x 2000 in a room of
    // 4000 x 6000 becomes 4000 x 1333.
    QSizeF size(picture.width() * kTwipsPerPixel * perTwip,
                picture.height() * kTwipsPerPixel * perTwip);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF room(page.width() - x, page.height() - pictureTop);
    // A picture larger than the page would lose its right or lower part.
    if (room.width() > 0 && room.height() > 0 &&
        (size.width() > room.width() || size.height() > room.height()))
        size.scale(room, Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF(x, pictureTop), size), picture);
    return p.end();
}

bool PrintDataGrid(MainWindow& window, QPrinter& printer) {
    AppContext& ctx = window.Context();
    FlexGrid& grid = *window.Grid();
    const int16_t selected = ctx.SelectedBoxPos;
    // The labels are written with the selection at 0, and the operator's selection is put back at
    // once.
    ctx.SelectedBoxPos = 0;
    if (ctx.DisplayMode != DisplayModeCode::Rosettes) window.WriteRowLabels();
    ctx.SelectedBoxPos = selected;

    const QImage picture = GridPicture(grid, PictureRows(ctx));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Set before printing, so the picture is on the clipboard even when the printer fails.
    clipboard->setImage(picture);

    const auto* caption = window.findChild<QLabel*>(QStringLiteral("LblCaption"));
    const QFont font = caption ? caption->font() : window.font();
    const bool printed =
        PrintGridPage(printer, window.ContentsText() + window.CaptionText(), font, picture);
    window.RelayOut();
    return printed;
}

}  // namespace zt
