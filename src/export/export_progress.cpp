#include "export_progress.h"

#include <QCoreApplication>
#include <algorithm>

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

void ProgressReporter::AfterRun(int first, int count) {
    if (!sink_) return;
    const int last = first + count - 1;
    int done = std::max(first, done_ + 1);
    while (done <= last) {
        After(done);
        if (count_ <= 0) break;  // one text for all: After has made it
        // The first sample past the half After has just seen, where the next text may come.
        const qint64 nextHalf = qint64{done} * 200 / count_ + 1;
        done = static_cast<int>(std::max<qint64>(done + 1, (nextHalf * count_ + 199) / 200));
    }
    done_ = std::max(done_, last);
}

}  // namespace zt
