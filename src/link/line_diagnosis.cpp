/*
 * Turns journal lines into counts of how well the line served each box. DiagnoseJournal finds the
 * line to start from and feeds the rest in order to LineDiagnosis::Add, which splits each one and
 * counts it under its box. Rows then formats the counts as tab-separated text, in the column order
 * of DiagnosisColumns.
 */
#include "line_diagnosis.h"

#include <QCoreApplication>
#include <bit>

#include "journal.h"
#include "model/app_context.h"
#include "protocol.h"
#include "serial_link.h"

namespace zt {
namespace {

const QString kMeasure = QStringLiteral("measure");

int BoxIndex(const QString& details) {
    bool ok = false;
    // Boxes are numbered 1 to 16 in the journal and 0 to 15 here. A line without a readable box
    // number gives -1 and is left out of the counts.
    const int box = JournalValue(details, QStringLiteral("box")).toInt(&ok);
    return ok && box >= 1 && box <= 16 ? box - 1 : -1;
}

}  // namespace

double BoxDiagnosis::MeanReplyMs() const {
    return wholeReplies > 0 ? static_cast<double>(wholeReplyMs) / wholeReplies : 0.0;
}

void LineDiagnosis::Add(const QString& text) {
    const JournalLine line = SplitJournalLine(text);
    // Tested before the box lookup, because a pass counts whether or not its line names a box.
    if (line.event == kMeasure) {
        ++passes;
        return;
    }
    const int jh = BoxIndex(line.details);
    if (jh < 0) return;
    BoxDiagnosis& box = boxes[static_cast<size_t>(jh)];
    if (line.event == QLatin1String("reply")) {
        ++box.exchanges;
        // A short reply adds no time, so the mean covers whole replies alone.
        if (line.details.endsWith(QLatin1String(" short"))) {
            ++box.incomplete;
        } else {
            box.wholeReplyMs += JournalValue(line.details, QStringLiteral("ms")).toLongLong();
            ++box.wholeReplies;
        }
    } else if (line.event == QLatin1String("retry")) {
        ++box.retries;
    } else if (line.event == QLatin1String("reject")) {
        ++box.rejected;
    }
}

QStringList DiagnosisColumns() {
    // lupdate reads the calls below as tr() outside a class: the context "zt".
    const auto tr = [](const char* t) { return QCoreApplication::translate("zt", t); };
    return {tr("机箱"), tr("交换"), tr("重试"), tr("拒收"), tr("不完整"), tr("平均应答(ms)")};
}

QStringList LineDiagnosis::Rows() const {
    QStringList rows;
    for (size_t jh = 0; jh < boxes.size(); ++jh) {
        const BoxDiagnosis& b = boxes[jh];
        // A box with nothing but zero counts gets no row, so row positions don't tell the box
        // number; the first column does.
        if (b.exchanges == 0 && b.retries == 0 && b.rejected == 0) continue;
        rows << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                    .arg(jh + 1)
                    .arg(b.exchanges)
                    .arg(b.retries)
                    .arg(b.rejected)
                    .arg(b.incomplete)
                    .arg(b.MeanReplyMs(), 0, 'f', 1);
    }
    return rows;
}

LineDiagnosis DiagnoseJournal(const QStringList& lines, int passes) {
    qsizetype from = 0;
    if (passes > 0) {
        int seen = 0;
        // Counted back from the end: with measure lines at 10, 40 and 70, two passes start at 40.
        // When there are fewer than asked for, from stays 0 and the whole journal counts.
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (SplitJournalLine(lines[i]).event == kMeasure && ++seen == passes) {
                from = i;
                break;
            }
    }
    LineDiagnosis d;
    for (qsizetype i = from; i < lines.size(); ++i)
        d.Add(lines[i]);
    return d;
}

}  // namespace zt
