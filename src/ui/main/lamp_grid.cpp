/*
 * Draws the box states as a table of four rows by eight columns: rows 0 and 2 hold the box
 * numbers, rows 1 and 3 the lamps below them. LampOf reduces a box record to a colour,
 * ShowBoxStates stores picture and colour in the cell, and the delegate paints the picture. Layout
 * and lamps are written separately, so a resize renews the numbers and sizes without losing the
 * states.
 */
#include "lamp_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QSvgRenderer>

#include "ui/common/twips.h"

namespace zt {
namespace {

// Keeps the colour itself beside the picture, so that Lamp can read it back.
constexpr int kLampRole = Qt::UserRole + 1;

QString LampResource(LampColour c) {
    switch (c) {
        case LampColour::Red:
            return QStringLiteral(":/zt4610/lamps/lamp_red.svg");
        case LampColour::Green:
            return QStringLiteral(":/zt4610/lamps/lamp_green.svg");
        case LampColour::Grey:
            break;
    }
    return QStringLiteral(":/zt4610/lamps/lamp_grey.svg");
}

// A flex grid centres a cell picture; an item view puts it at the left edge.
class CentredPictureDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant deco = index.data(Qt::DecorationRole);
        // The number cells have no decoration and take the standard drawing.
        if (!deco.canConvert<QPixmap>()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QPixmap pm = deco.value<QPixmap>();
        const QRect r = option.rect;
        // White like the ground of LampPicture, so the edge of the picture does not show in the
        // cell.
        painter->fillRect(r, Qt::white);
        painter->drawPixmap(r.x() + (r.width() - pm.width()) / 2,
                            r.y() + (r.height() - pm.height()) / 2, pm);
    }
};

}  // namespace

LampColour LampOf(const BoxParams& box) {
    // Status is asked first: a box whose Status is not 1 stays grey whatever NeedBalance says.
    if (box.Status != 1) return LampColour::Grey;
    return box.NeedBalance == 1 ? LampColour::Red : LampColour::Green;
}

QPixmap LampPicture(LampColour colour) {
    QPixmap pm(13, 12);
    // A new pixmap has undefined contents, and the lamp drawing is laid over this ground.
    pm.fill(Qt::white);
    QSvgRenderer svg(LampResource(colour));
    QPainter p(&pm);
    svg.render(&p);
    return pm;
}

LampGrid::LampGrid(QWidget* parent) : QTableWidget(4, 8, parent) {
    setObjectName(QStringLiteral("MsFlxGrdLed"));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setShowGrid(true);
    // The view does not take ownership of a delegate; the parent deletes it.
    setItemDelegate(new CentredPictureDelegate(this));
    PlaceLEDFlxGrdScale();
    // Gives every lamp cell an item before the first real table arrives.
    ShowBoxStates(BoxRecords{});
}

void LampGrid::PlaceLEDFlxGrdScale() {
    setColumnCount(8);
    setRowCount(4);
    // Whole pixels, rounded down, so that eight columns never overflow the grid.
    const int w = PixelsToTwips(viewport()->width());
    const int h = PixelsToTwips(viewport()->height());
    // At least one pixel, also while the viewport has hardly any size.
    const int colPx = std::max(1, w / 8 / kTwipsPerPixel);
    const int rowPx = std::max(1, (h - 100) / 4 / kTwipsPerPixel);
    setUpdatesEnabled(false);
    for (int i = 0; i < 8; ++i) {
        setColumnWidth(i, colPx);
        for (int r : {0, 2}) {
            // Column 2, for example, shows 3 in the upper number row and 11 in the lower one.
            auto* it = new QTableWidgetItem(QString::number(r == 0 ? i + 1 : i + 9));
            it->setTextAlignment(Qt::AlignCenter);
            it->setFlags(Qt::ItemIsEnabled);
            // The table owns its items and deletes the one replaced, so repeating this at each
            // resize does not pile them up.
            setItem(r, i, it);
        }
    }
    for (int r = 0; r < 4; ++r)
        setRowHeight(r, rowPx);
    setUpdatesEnabled(true);
}

void LampGrid::ShowBoxStates(const BoxRecords& table) {
    for (int jh = 0; jh < kBoxCount; ++jh) {
        const int row = jh < 8 ? 1 : 3;
        // Index 10 goes to row 3, column 2, right below the number 11. Lamp uses the same mapping,
        // so the two must change together.
        const int col = jh % 8;
        const LampColour c = LampOf(table[static_cast<size_t>(jh)]);
        auto* it = new QTableWidgetItem;
        it->setData(Qt::DecorationRole, LampPicture(c));
        it->setData(kLampRole, static_cast<int>(c));
        it->setFlags(Qt::ItemIsEnabled);
        setItem(row, col, it);
    }
}

LampColour LampGrid::Lamp(int jh) const {
    const QTableWidgetItem* it = item(jh < 8 ? 1 : 3, jh % 8);
    return it ? static_cast<LampColour>(it->data(kLampRole).toInt()) : LampColour::Grey;
}

void LampGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    PlaceLEDFlxGrdScale();
}

}  // namespace zt
