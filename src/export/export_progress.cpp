#include "export_progress.h"

#include <QCoreApplication>

#include "compute/number_format.h"

namespace zt {

QString ProgressText(int done, int count) {
    const double share = count > 0 ? done * 100.0 / count : 100.0;
    return QCoreApplication::translate("zt::Export", "正在处理数据,请等待......") +
           FormatNumber(share, QStringLiteral("00")) + u'%';
}

QString ExportDoneText() {
    return QCoreApplication::translate("zt::Export", "处理文本结束.");
}

void ProgressReporter::After(int done) {
    if (!sink_ || done <= done_) return;
    done_ = done;
    // The percentage is rounded: its text can only change where done x 200 / count
    // passes a whole number. Checking that first spares making the same text for each
    // of a large test's samples.
    const qint64 half = count_ > 0 ? qint64{done} * 200 / count_ : -1;
    if (!last_.isEmpty() && half == lastHalf_) return;
    lastHalf_ = half;
    QString text = ProgressText(done, count_);
    if (text == last_) return;
    last_ = text;
    sink_(last_);
}

}  // namespace zt
