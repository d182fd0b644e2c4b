#include "data_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

#include "twips.h"

namespace zt {
namespace {

constexpr int kMinRows = 17;  // header row and sixteen value rows
constexpr int kPointCols = 11;
constexpr int kRosetteCols = 8;
constexpr int kGridMarginTwips = 120;

int RoundTwips(double v) {
    return static_cast<int>(std::lround(v));
}

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("DataFlxGrd"));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(false);
}

QTableWidgetItem* DataGrid::CellItem(int tableRow, int col) {
    QTableWidgetItem* it = item(tableRow, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setTextAlignment(Qt::AlignCenter);
        if (col == 0) {
            // The label column behaves like a flex grid's fixed column: not a value cell.
            it->setBackground(palette().button());
            it->setFlags(Qt::ItemIsEnabled);
        } else {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        setItem(tableRow, col, it);
    }
    return it;
}

QString DataGrid::TextMatrix(int row, int col) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void DataGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
    if (row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h) {
            h = new QTableWidgetItem;
            setHorizontalHeaderItem(col, h);
        }
        h->setText(text);
        return;
    }
    CellItem(row - 1, col)->setText(text);
}

bool DataGrid::VerticalScrollShown() const {
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void DataGrid::SetFormatString(const QString& format) {
    const QStringList titles = format.split(QLatin1Char('|'));
    if (columnCount() < titles.size()) setColumnCount(static_cast<int>(titles.size()));
    for (int c = 0; c < titles.size(); ++c) {
        QString t = titles[c];
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (t.startsWith(QLatin1Char('^'))) {
            align = Qt::AlignCenter;
            t.remove(0, 1);
        }
        auto* h = new QTableWidgetItem(t);
        h->setTextAlignment(align);
        setHorizontalHeaderItem(c, h);
    }
}

QString DataGrid::PointHeader() {
    QString h = QStringLiteral("^机号_测点");
    for (int i = 1; i <= 10; ++i)
        h += QStringLiteral("|^测点") + QString::number(i);
    return h;
}

QString DataGrid::RosetteHeader() {
    return QStringLiteral("^机号_组号|^名 称|^ε1(με)|^ε2(με)|^σ1(MPa)|^σ2(MPa)|^τ_Max(MPa)|^ψ(°)");
}

QString DataGrid::BoxRowLabel(int boxNumber) {
    return QString::number(boxNumber) + QStringLiteral("_00");
}

void DataGrid::SetGridSize(int rows, int cols) {
    clearContents();
    setRowCount(rows - 1);
    setColumnCount(cols);
    for (int r = 0; r < rows - 1; ++r)
        CellItem(r, 0);
}

void DataGrid::SetCellSizes(int colTwips, int rowTwips) {
    colWidthTwips_ = colTwips;
    rowHeightTwips_ = rowTwips;
    const int w = std::max(1, TwipsToPixels(colTwips));
    const int h = std::max(1, TwipsToPixels(rowTwips));
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, w);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, h);
    horizontalHeader()->setFixedHeight(h);
}

void DataGrid::InitDataGrid(AppContext& ctx) {
    ctx.DisplayMode = DisplayModeCode::Strain;
    SetGridSize(kMinRows, kPointCols);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetFormatString(PointHeader());
}

int CountRosetteRows(const AppContext& ctx) {
    int rows = 0;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const BoxParams& b = ctx.BoxTable[static_cast<size_t>(ctx.WorkingBoxes[i] - 1)];
        for (int k = 0; k < kRosetteGroups; ++k)
            if (b.RosetteType[k] >= 1 && b.RosetteType[k] <= 5) ++rows;
    }
    return rows;
}

void DataGrid::SetFlxGrdContents(const AppContext& ctx) {
    const int w = PixelsToTwips(width());
    const int h = PixelsToTwips(height());
    if (ctx.DisplayMode == DisplayModeCode::Rosettes) {
        const int n = CountRosetteRows(ctx);
        const int rows = n <= 16 ? kMinRows : n + 1;
        SetGridSize(rows, kRosetteCols);
        setVerticalScrollBarPolicy(n <= 16 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        SetFormatString(RosetteHeader());
        SetCellSizes(RoundTwips((w - kGridMarginTwips) / 8.0),
                     RoundTwips((h - kGridMarginTwips) / static_cast<double>(rows)));
        return;
    }
    const int n = ctx.WorkingBoxCount;
    SetGridSize(n < 16 ? kMinRows : n + 1, kPointCols);
    setVerticalScrollBarPolicy(n > 17 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SetFormatString(PointHeader());
    for (int i = 1; i <= n; ++i)
        SetTextMatrix(i, 0, BoxRowLabel(ctx.WorkingBoxes[i - 1]));
    // Rows keep a seventeenth of the height whatever their number, so that a scrolled grid
    // keeps the same row size as a short one.
    SetCellSizes(RoundTwips((w - kGridMarginTwips) / 11.0),
                 RoundTwips((h - kGridMarginTwips) / 17.0));
    WriteRowLabels(ctx);
}

void DataGrid::WriteRowLabels(const AppContext& ctx) {
    for (int i = 1; i <= ctx.WorkingBoxCount && i < Rows(); ++i) {
        const int b = ctx.WorkingBoxes[i - 1];
        QString label = BoxRowLabel(b);
        if (i == ctx.SelectedBoxPos && b >= 1 && ctx.BoxTable[b - 1].Status > 0)
            label.prepend(QStringLiteral("△"));
        SetTextMatrix(i, 0, label);
    }
}

void DataGrid::ClearValues() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 1; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton) emit RightClicked(event->globalPosition().toPoint());
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int r = currentRow();
    if (r >= 0) emit RowDoubleClicked(r + 1);
}

}  // namespace zt
