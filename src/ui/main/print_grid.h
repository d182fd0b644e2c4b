#pragma once
// "打印": the display caption and the sample information as one line, and below it a
// picture of the data grid with every row of the display mode, its head row and label
// column drawn as ordinary cells. The picture is left on the clipboard too.

#include <QImage>
#include <QString>

class QFont;
class QPrinter;

namespace zt {

class FlexGrid;
class MainWindow;

// The grid's head row and its first `rows` - 1 value rows, at the grid's cell sizes, as
// ordinary cells: black lines, centred texts on white.
[[nodiscard]] QImage GridPicture(const FlexGrid& grid, int rows);

// One page: the caption line at 100, 500 twips from the printable area's top left, the
// picture 300 twips below the line at its own size (15 twips to a pixel), or shrunk to
// the printable area when it would not fit on the page.
[[nodiscard]] bool PrintGridPage(QPrinter& printer, const QString& captionLine, const QFont& font,
                                 const QImage& picture);

// The print steps on the main window: the selection mark is taken off the box rows for
// the picture, the picture goes onto the clipboard and the page to the printer, and the
// window is laid out again, which brings the mark back. False when the printer could not
// be started or the page not finished.
[[nodiscard]] bool PrintDataGrid(MainWindow& window, QPrinter& printer);

}  // namespace zt
