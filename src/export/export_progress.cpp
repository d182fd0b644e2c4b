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
    if (!sink_) return;
    QString text = ProgressText(done, count_);
    if (text == last_) return;
    last_ = text;
    sink_(last_);
}

}  // namespace zt
