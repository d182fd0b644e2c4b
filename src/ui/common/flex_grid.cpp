/*
 * A table addressed in grid coordinates, where row 0 and column 0 are fixed cells, laid over a
 * QTableWidget whose own indexes are one lower. The fixed cells are header items, and the corner
 * is a label of its own. Sizes are kept in twips and turned into pixels when they are applied to
 * Qt. The current cell is held in row_ and col_, with 0/0 for none; mouse, keys and SetCurrentCell
 * change it through MoveTo, which emits RowColChange.
 */
#include "flex_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

#include "twips.h"

namespace zt {
namespace {

void FixHeader(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // Lets a section be as small as one pixel, the least that ColWidthPixels and RowHeightPixels
    // give.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignCenter);
}

// Extending modifiers draw the selection on from the current cell instead of moving it.
bool Extends(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

}  // namespace

// cols counts the fixed column, so Qt gets one less. The grid starts with the fixed row alone, and
// the size tables always keep an entry for index 0.
FlexGrid::FlexGrid(int cols, QWidget* parent)
    : QTableWidget(0, std::max(cols - 1, 0), parent),
      tags_(1, 0),
      colTwips_(static_cast<size_t>(std::max(cols, 1)), 0),
      rowTwips_(1, 0),
      corner_(new QLabel(this)) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // RowSel and ColSel rely on the selection being a single rectangle.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        FixHeader(header);
        // The fixed cells are the headers' own widgets: the grid's mouse rules reach them
        // only through a filter.
        header->viewport()->installEventFilter(this);
    }
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The column count is already right; this call creates the title items and applies the widths.
    SetCols(cols);
}

FlexGrid::FlexGrid(int cols, int widthTwips, int heightTwips, QWidget* parent)
    : FlexGrid(cols, parent) {
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

int FlexGrid::WidthTwips() const {
    return PixelsToTwips(width());
}

int FlexGrid::HeightTwips() const {
    return PixelsToTwips(height());
}

// rows counts the fixed row and is at least 1. Tags of dropped rows are lost, and added rows start
// with tag 0.
void FlexGrid::SetRows(int rows) {
    rows = std::max(rows, 1);
    setRowCount(rows - 1);
    // New rows take the height of the last data row: growing from 3 to 5 rows with row 2 at 300
    // twips gives rows 3 and 4 300 as well. The fixed row's height is not passed on. Must be read
    // before the resize.
    const int fill = rowTwips_.size() > 1 ? rowTwips_.back() : 0;
    tags_.resize(static_cast<size_t>(rows), 0);
    rowTwips_.resize(static_cast<size_t>(rows), fill);
    for (int r = 1; r < rows; ++r) {
        (void)Cell(r, 0);  // without a label item Qt would show its row number
        setRowHeight(r - 1, RowHeightPixels(r));
    }
    // The current cell went with its row. It is reset here without MoveTo, so no RowColChange is
    // emitted.
    if (row_ >= rows) {
        row_ = 0;
        col_ = 0;
    }
}

void FlexGrid::SetCols(int cols) {
    cols = std::max(cols, 1);
    setColumnCount(cols - 1);
    // As in SetRows, new columns copy the last data column's width, and the fixed column's is not
    // passed on.
    const int fill = colTwips_.size() > 1 ? colTwips_.back() : 0;
    colTwips_.resize(static_cast<size_t>(cols), fill);
    for (int c = 1; c < cols; ++c) {
        (void)Cell(0, c);  // without a title item Qt would show its column number
        setColumnWidth(c - 1, ColWidthPixels(c));
    }
    // Losing the column drops the row too, since 0/0 together stands for no current cell.
    if (col_ >= cols) {
        row_ = 0;
        col_ = 0;
    }
}

// Creates the item when there is none yet, which is why a const method casts its constness away;
// the table owns the new item. Returns null for the corner, which has no item. Callers check the
// range first.
QTableWidgetItem* FlexGrid::Cell(int row, int col) const {
    auto* self = const_cast<FlexGrid*>(this);
    QTableWidgetItem* cell = nullptr;
    if (row == 0 && col > 0) {
        cell = horizontalHeaderItem(col - 1);
        if (!cell) {
            cell = new QTableWidgetItem;
            self->setHorizontalHeaderItem(col - 1, cell);
        }
    } else if (col == 0 && row > 0) {
        cell = verticalHeaderItem(row - 1);
        if (!cell) {
            cell = new QTableWidgetItem;
            self->setVerticalHeaderItem(row - 1, cell);
        }
    } else if (row > 0 && col > 0) {
        cell = item(row - 1, col - 1);
        if (!cell) {
            cell = new QTableWidgetItem;
            self->setItem(row - 1, col - 1, cell);
        }
    }
    return cell;
}

// The reading counterpart of Cell: it creates nothing and gives null for the corner, for a cell
// outside the grid and for one without an item.
const QTableWidgetItem* FlexGrid::ExistingCell(int row, int col) const {
    if (row <= 0 && col <= 0) return nullptr;
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
    if (row == 0) return horizontalHeaderItem(col - 1);
    if (col == 0) return verticalHeaderItem(row - 1);
    return item(row - 1, col - 1);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row == 0 && col == 0) return corner_->text();
    const QTableWidgetItem* cell = ExistingCell(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return;
    if (row == 0 && col == 0) {
        corner_->setText(text);
        return;
    }
    QTableWidgetItem* cell = Cell(row, col);
    cell->setText(text);
    // Each call centres the cell again, so another alignment has to be set after the text.
    cell->setTextAlignment(Qt::AlignCenter);
    if (row == 0) FitHeaderTitles();
}

// Shrinks each title's font in steps of 0.25 points until the text fits its column, for example 9,
// 8.75, 8.5, and stops at 6 even if it is still too wide. It starts from the header's font each
// time, so a widened column gets its larger text back. A font sized in pixels reports -1 points
// and is not shrunk.
void FlexGrid::FitHeaderTitles() {
    constexpr double kSmallestPoints = 6;
    const QFont font = horizontalHeader()->font();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) + 2;
    for (int c = 1; c < Cols(); ++c) {
        QTableWidgetItem* head = horizontalHeaderItem(c - 1);
        if (!head) continue;
        const int room = ColWidthPixels(c) - margin;
        QFont fitted = font;
        while (QFontMetrics(fitted).horizontalAdvance(head->text()) > room &&
               fitted.pointSizeF() > kSmallestPoints)
            fitted.setPointSizeF(std::max(kSmallestPoints, fitted.pointSizeF() - 0.25));
        // An empty value removes the role, and the title follows the header's own font again.
        head->setData(Qt::FontRole, fitted == font ? QVariant() : QVariant(fitted));
    }
}

void FlexGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // The fitted sizes were worked out from the old font.
    if (event->type() == QEvent::FontChange) FitHeaderTitles();
}

// Header items are emptied, not removed, because Qt would show its own numbers in their place.
// Cell colours go with the data items; sizes, row tags, row_ and col_ stay.
void FlexGrid::Clear() {
    corner_->clear();
    clearContents();
    for (int c = 0; c < columnCount(); ++c) {
        if (QTableWidgetItem* head = horizontalHeaderItem(c)) {
            head->setText(QString());
            head->setToolTip(QString());
        }
    }
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem* label = verticalHeaderItem(r)) {
            label->setText(QString());
            label->setToolTip(QString());
        }
    }
}

void FlexGrid::SetCellColours(int row, int col, const QColor& text, const QColor& background) {
    // Fixed cells take no colours; a call for one is ignored.
    if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return;
    QTableWidgetItem* cell = Cell(row, col);
    // An empty brush would paint the text invisible: no colour is no role at all.
    cell->setData(Qt::ForegroundRole, text.isValid() ? QVariant(QBrush(text)) : QVariant());
    cell->setData(Qt::BackgroundRole,
                  background.isValid() ? QVariant(QBrush(background)) : QVariant());
}

// An invalid colour means none was set, or that the cell is fixed or outside the grid.
QColor FlexGrid::CellTextColour(int row, int col) const {
    const QTableWidgetItem* cell = row >= 1 && col >= 1 ? ExistingCell(row, col) : nullptr;
    const QVariant v = cell ? cell->data(Qt::ForegroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

QColor FlexGrid::CellBackColour(int row, int col) const {
    const QTableWidgetItem* cell = row >= 1 && col >= 1 ? ExistingCell(row, col) : nullptr;
    const QVariant v = cell ? cell->data(Qt::BackgroundRole) : QVariant();
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

void FlexGrid::SetCellToolTip(int row, int col, const QString& tip) {
    // The corner is left out because Cell returns null for it.
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols() || (row == 0 && col == 0)) return;
    Cell(row, col)->setToolTip(tip);
}

QString FlexGrid::CellToolTip(int row, int col) const {
    const QTableWidgetItem* cell = ExistingCell(row, col);
    return cell ? cell->toolTip() : QString();
}

// Sets the titles from a list split at "|": "^No|Name" puts a centred "No" in the corner and a
// left-aligned "Name" over column 1. Columns are added when there are more titles than columns,
// but never removed.
void FlexGrid::SetFormatString(const QString& format) {
    const QStringList titles = format.split(QLatin1Char('|'));
    if (Cols() < titles.size()) SetCols(static_cast<int>(titles.size()));
    for (int c = 0; c < titles.size(); ++c) {
        QString title = titles[c];
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (title.startsWith(QLatin1Char('^'))) {
            align = Qt::AlignCenter;
            title.remove(0, 1);
        }
        SetTextMatrix(0, c, title);
        if (c == 0) {
            corner_->setAlignment(align);
        } else {
            // Has to follow SetTextMatrix, which centres the title.
            Cell(0, c)->setTextAlignment(align);
        }
    }
}

// A row outside the grid reads as 0, the same as a row without a tag.
int FlexGrid::RowData(int row) const {
    return row >= 0 && row < static_cast<int>(tags_.size()) ? tags_[static_cast<size_t>(row)] : 0;
}

void FlexGrid::SetRowData(int row, int tag) {
    if (row >= 0 && row < static_cast<int>(tags_.size())) tags_[static_cast<size_t>(row)] = tag;
}

int FlexGrid::ColWidth(int col) const {
    return col >= 0 && col < Cols() ? colTwips_[static_cast<size_t>(col)] : 0;
}

void FlexGrid::SetColWidth(int col, int twips) {
    if (col < 0 || col >= Cols()) return;
    // The twips are kept as given, so ColWidth returns this value and not one rounded through
    // pixels.
    colTwips_[static_cast<size_t>(col)] = twips;
    if (col == 0) {
        // Column 0 is the vertical header, so its width is the header's own.
        verticalHeader()->setFixedWidth(ColWidthPixels(0));
    } else {
        setColumnWidth(col - 1, ColWidthPixels(col));
        // The room for the title has changed.
        FitHeaderTitles();
    }
    updateGeometries();
}

int FlexGrid::RowHeight(int row) const {
    return row >= 0 && row < Rows() ? rowTwips_[static_cast<size_t>(row)] : 0;
}

void FlexGrid::SetRowHeight(int row, int twips) {
    if (row < 0 || row >= Rows()) return;
    rowTwips_[static_cast<size_t>(row)] = twips;
    if (row == 0) {
        horizontalHeader()->setFixedHeight(RowHeightPixels(0));
    } else {
        setRowHeight(row - 1, RowHeightPixels(row));
    }
    // Fits the corner label to the new header size.
    updateGeometries();
}

// A window not laid out yet gives its grid sizes below a pixel, or below nothing.
int FlexGrid::ColWidthPixels(int col) const {
    return std::max(1, TwipsToPixels(ColWidth(col)));
}

int FlexGrid::RowHeightPixels(int row) const {
    return std::max(1, TwipsToPixels(RowHeight(row)));
}

// The selection is one rectangle drawn from the current cell; its other edge is the side
// away from the current cell, whichever way it was drawn.
bool FlexGrid::SelectionBounds(QRect& bounds) const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return false;
    bounds = QRect();
    for (const auto& r : ranges)
        bounds |= QRect(QPoint(r.leftColumn() + 1, r.topRow() + 1),
                        QPoint(r.rightColumn() + 1, r.bottomRow() + 1));
    return true;
}

// With rows 2 to 5 selected, current row 2 gives 5 and current row 5 gives 2. Without a selection
// or a current cell it is row_ itself.
int FlexGrid::RowSel() const {
    QRect b;
    if (row_ == 0 || !SelectionBounds(b)) return row_;
    return row_ <= b.top() ? b.bottom() : b.top();
}

int FlexGrid::ColSel() const {
    QRect b;
    if (col_ == 0 || !SelectionBounds(b)) return col_;
    return col_ <= b.left() ? b.right() : b.left();
}

// Any position that is not a data cell, fixed cells included, clears the selection and leaves no
// current cell.
void FlexGrid::SetCurrentCell(int row, int col) {
    if (row > 0 && col > 0 && row < Rows() && col < Cols()) {
        setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
    } else {
        row = 0;
        col = 0;
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    MoveTo(row, col);
}

QRect FlexGrid::ViewportCellRect(int row, int col) const {
    if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return {};
    return visualRect(model()->index(row - 1, col - 1));
}

// The same rectangle in the parent's coordinates, for placing a sibling widget over the cell.
QRect FlexGrid::CellRect(int row, int col) const {
    const QRect inView = ViewportCellRect(row, col);
    if (inView.isNull() || !parentWidget()) return inView;
    return QRect(viewport()->mapTo(parentWidget(), inView.topLeft()), inView.size());
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Only the left button moves the current cell.
        if (event->button() == Qt::RightButton)
            emit RightClicked(event->globalPosition().toPoint());
        // Qt's handler is not called, so the selection stays, and the event goes on to the parent.
        event->ignore();
        return;
    }
    // Looked up before Qt's handler runs, so it is the cell that was under the pointer at the
    // press.
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableWidget::mousePressEvent(event);
    // An extending click leaves row_ and col_ as the fixed end of the selection, unless there is
    // no current cell to extend from. MoveTo comes after Qt's handler, so listeners find the new
    // selection in place.
    if (at.isValid() && (row_ == 0 || !Extends(event->modifiers())))
        MoveTo(at.row() + 1, at.column() + 1);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    // Reports the current row, which the first press of the double click has already set.
    if (event->button() == Qt::LeftButton && row_ > 0) emit RowDoubleClicked(row_);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    // The cast below is valid only for these mouse events.
    if (!press && !doubleClick) return QTableWidget::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (press && mouse->button() == Qt::RightButton)
        emit RightClicked(mouse->globalPosition().toPoint());
    if (doubleClick && mouse->button() == Qt::LeftButton &&
        watched == verticalHeader()->viewport()) {
        const int section = verticalHeader()->logicalIndexAt(mouse->position().toPoint());
        // logicalIndexAt gives -1 below the last row. Section 0 is grid row 1.
        if (section >= 0) emit RowDoubleClicked(section + 1);
    }
    return QTableWidget::eventFilter(watched, event);
}

// Qt moves its own current index even while Shift extends the selection, whereas row_ and col_
// stay at the starting cell, so the two can differ. A key that moves nothing is told by comparing
// the index before and after.
void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    if (now.isValid() && now != before && (row_ == 0 || !Extends(event->modifiers())))
        MoveTo(now.row() + 1, now.column() + 1);
}

// Keeps the label over the area where the two headers meet, inside the frame, and above Qt's own
// widgets there.
void FlexGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->raise();
}

void FlexGrid::MoveTo(int row, int col) {
    // Setting the same cell again emits nothing. Otherwise both fields are stored before the
    // signal, so a slot reads the new cell.
    if (row == row_ && col == col_) return;
    row_ = row;
    col_ = col;
    emit RowColChange();
}

}  // namespace zt
