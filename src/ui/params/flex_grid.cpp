/*
 * Presents a QTableWidget as a grid whose row 0 and column 0 are the fixed ones. Data cells map to
 * Qt's indexes one lower, row 0 and column 0 to its header items, and (0, 0) to a label laid over
 * the corner. Sizes are kept in twips beside the pixel sizes given to Qt. Mouse, keyboard and
 * SetCurrentCell() moves go through MoveTo(), which stores the current cell and signals it, while
 * Qt's own selection supplies the other edge for RowSel() and ColSel().
 */
#include "flex_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "ui/main/twips.h"

namespace zt {
namespace {

// Section sizes come from code alone: the operator can neither drag nor click a header, and the
// minimum of 1 pixel lets small heights through where the style's own minimum could be larger.
void FixHeader(QHeaderView* header) {
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignCenter);
}

// Extending modifiers draw the selection on from the current cell instead of moving it.
bool Extends(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
}

}  // namespace

FlexGrid::FlexGrid(int cols, int widthTwips, int heightTwips, QWidget* parent)
    : QTableWidget(0, std::max(cols - 1, 0), parent),
      widthTwips_(widthTwips),
      heightTwips_(heightTwips),
      tags_(1, 0),
      colTwips_(static_cast<size_t>(std::max(cols, 1)), 0),
      rowTwips_(1, 0),
      corner_(new QLabel(this)) {
    setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    FixHeader(horizontalHeader());
    FixHeader(verticalHeader());
    corner_->setAlignment(Qt::AlignCenter);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FlexGrid::SetRows(int rows) {
    rows = std::max(rows, 1);
    setRowCount(rows - 1);
    // Added rows take the height of the last data row: growing from 3 to 5 rows with row 2 at 300
    // twips gives rows 3 and 4 the same 300. A grid with only its header has none to pass on, so 0
    // is used.
    const int fill = rowTwips_.size() > 1 ? rowTwips_.back() : 0;
    tags_.resize(static_cast<size_t>(rows), 0);
    rowTwips_.resize(static_cast<size_t>(rows), fill);
    for (int r = 1; r < rows; ++r)
        setRowHeight(r - 1, TwipsToPixels(RowHeight(r)));
    // A current cell on a removed row falls back to (0, 0) without a RowColChange.
    if (row_ >= rows) {
        row_ = 0;
        col_ = 0;
    }
}

// Finds the item of a header or data cell and creates it on first use, which is why this const
// method casts const away. The table owns the item once it is set; (0, 0) gives null.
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

QString FlexGrid::TextMatrix(int row, int col) const {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return {};
    if (row == 0 && col == 0) return corner_->text();
    // Items are looked up directly and not through Cell(), so reading an unwritten cell creates
    // nothing.
    const QTableWidgetItem* cell = nullptr;
    if (row == 0) {
        cell = horizontalHeaderItem(col - 1);
    } else if (col == 0) {
        cell = verticalHeaderItem(row - 1);
    } else {
        cell = item(row - 1, col - 1);
    }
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
    cell->setTextAlignment(Qt::AlignCenter);
}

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
    colTwips_[static_cast<size_t>(col)] = twips;
    if (col == 0) {
        verticalHeader()->setFixedWidth(TwipsToPixels(twips));
    } else {
        setColumnWidth(col - 1, TwipsToPixels(twips));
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
        horizontalHeader()->setFixedHeight(TwipsToPixels(twips));
    } else {
        setRowHeight(row - 1, TwipsToPixels(twips));
    }
    updateGeometries();
}

// The selection is one rectangle drawn from the current cell; its other edge is the side
// away from the current cell, whichever way it was drawn.
bool FlexGrid::SelectionBounds(QRect& bounds) const {
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) return false;
    // Uniting with a null QRect yields the other rectangle, so the loop can start from an empty
    // one. QRect's corners are inclusive, as are the selection range's.
    bounds = QRect();
    for (const auto& r : ranges)
        bounds |= QRect(QPoint(r.leftColumn() + 1, r.topRow() + 1),
                        QPoint(r.rightColumn() + 1, r.bottomRow() + 1));
    return true;
}

// With row 5 current and rows 2 to 5 selected, 5 lies below the top, so 2 is returned; with row 2
// current the same selection gives 5.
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

void FlexGrid::SetCurrentCell(int row, int col) {
    if (row > 0 && col > 0 && row < Rows() && col < Cols()) {
        setCurrentCell(row - 1, col - 1, QItemSelectionModel::ClearAndSelect);
    } else {
        row = 0;
        col = 0;
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    // The signal comes after Qt's selection is settled, so a listener that asks for RowSel() sees
    // the collapsed selection.
    MoveTo(row, col);
}

QRect FlexGrid::ViewportCellRect(int row, int col) const {
    if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return {};
    return visualRect(model()->index(row - 1, col - 1));
}

QRect FlexGrid::CellRect(int row, int col) const {
    const QRect inView = ViewportCellRect(row, col);
    if (inView.isNull() || !parentWidget()) return inView;
    return QRect(viewport()->mapTo(parentWidget(), inView.topLeft()), inView.size());
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    QTableWidget::mousePressEvent(event);
    // With nothing current yet, even a Shift press sets the current cell, for there is none to
    // extend from.
    if (at.isValid() && (row_ == 0 || !Extends(event->modifiers())))
        MoveTo(at.row() + 1, at.column() + 1);
}

// Shift+Down twice from row 2 takes Qt's current index to row 4 while row_ stays 2, so RowSel()
// gives 4. A key that leaves Qt's index alone moves nothing here.
void FlexGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex before = currentIndex();
    QTableWidget::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    if (now.isValid() && now != before && (row_ == 0 || !Extends(event->modifiers())))
        MoveTo(now.row() + 1, now.column() + 1);
}

void FlexGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    corner_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->raise();
}

// Going to the cell that is already current emits nothing. Both fields are set before the signal
// so that its handlers read the new cell.
void FlexGrid::MoveTo(int row, int col) {
    if (row == row_ && col == col_) return;
    row_ = row;
    col_ = col;
    emit RowColChange();
}

}  // namespace zt
