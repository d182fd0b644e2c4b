/*
 * Shows a diagnosis of the line computed from the journal file. The constructor builds the
 * controls and ends with a first Refresh; after that the refresh button and each change of the
 * number of passes run it again. Every run reads the journal anew and rebuilds table and summary,
 * so the dialog keeps no results of its own.
 */
#include "line_diagnosis_dialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "link/journal.h"
#include "link/line_diagnosis.h"

namespace zt {
namespace {

constexpr int kDefaultPasses = 10;

}  // namespace

LineDiagnosisDialog::LineDiagnosisDialog(QString journalPath, QWidget* parent)
    : QDialog(parent), journalPath_(std::move(journalPath)) {
    setObjectName(QStringLiteral("frmLineDiagnosis"));
    setWindowTitle(tr("线路诊断"));
    passes_ = new QSpinBox(this);
    passes_->setObjectName(QStringLiteral("DiagnosePasses"));
    // At least one pass, so the diagnosis is never asked for zero.
    passes_->setRange(1, 100000);
    passes_->setValue(kDefaultPasses);
    auto* refresh = new QPushButton(tr("刷新(&R)"), this);
    refresh->setObjectName(QStringLiteral("cmdRefresh"));
    auto* close = new QPushButton(tr("关闭(&C)"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("DiagnosisSummary"));
    summary_->setWordWrap(true);
    const QStringList columns = DiagnosisColumns();
    table_ = new QTableWidget(0, static_cast<int>(columns.size()), this);
    table_->setObjectName(QStringLiteral("DiagnosisTable"));
    table_->setHorizontalHeaderLabels(columns);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("最近采样次数："), this));
    top->addWidget(passes_);
    top->addStretch();
    top->addWidget(refresh);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(summary_);
    lay->addWidget(table_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    lay->addLayout(bottom);
    connect(refresh, &QPushButton::clicked, this, &LineDiagnosisDialog::Refresh);
    // Connected after setValue above, so that setting the default does not run Refresh before the
    // table and the summary exist.
    connect(passes_, &QSpinBox::valueChanged, this, &LineDiagnosisDialog::Refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 380);
    // Needs the spin box, table and summary label, so it comes last.
    Refresh();
}

void LineDiagnosisDialog::Refresh() {
    const QStringList lines = ReadJournal(journalPath_);
    const LineDiagnosis d = DiagnoseJournal(lines, passes_->value());
    const QStringList rows = d.Rows();
    // Fitting the row count first drops rows left from a longer result and makes room for the new
    // items.
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // Each row is one text with its cells separated by tabs; they must come in the order of
        // DiagnosisColumns, which set the headers.
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    const QString file = QDir::toNativeSeparators(journalPath_);
    // An empty journal gets its own message. Otherwise the number shown is the one the diagnosis
    // returns, not the value of the spin box.
    summary_->setText(lines.isEmpty()
                          ? tr("日志文件 %1 尚无记录。").arg(file)
                          : tr("日志文件 %1，统计了最近 %2 次采样。").arg(file).arg(d.passes));
}

}  // namespace zt
