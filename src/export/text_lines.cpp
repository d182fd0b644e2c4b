#include "text_lines.h"

#include <QCoreApplication>

#include "compute/date_format.h"
#include "compute/point_values.h"
#include "export_fields.h"

namespace zt {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kTimeHeadColumn = 26;
constexpr int kNoteHeadColumn = 16;
constexpr int kPointHeadColumn = 8;
constexpr int kSeparatorLength = 28;

QString Tr(const char* text) {
    return QCoreApplication::translate("zt::TextExport", text);
}

}  // namespace

QByteArray TextHeadLine() {
    QByteArray line;
    AppendColumn(line, Tr("采样时间"), kTimeHeadColumn);
    AppendColumn(line, Tr("采样描述"), kNoteHeadColumn);
    for (int i = 1; i <= kBoxPoints; ++i)
        AppendColumn(line, Tr("测点") + QString::number(i), kPointHeadColumn);
    return line + kLineEnd;
}

QByteArray TextBoxLine(int box) {
    const QString text = QString::number(box + 1) + Tr("号采集箱");
    QByteArray line;
    AppendColumn(line, text, static_cast<int>(text.size()));
    return line + kLineEnd;
}

QByteArray TextSeparatorLine() {
    return QByteArray(kSeparatorLength, '-') + kLineEnd;
}

TextLineMaker::TextLineMaker(DisplayModeCode mode, const QString& dotString)
    : mode_(mode), dotString_(dotString) {}

void TextLineMaker::Append(QByteArray& out, const BoxParams& box, const SampleBlock& block) {
    if (!primed_ || block.SampleTime != lastTime_) {
        lastTime_ = block.SampleTime;
        timeField_.clear();
        AppendColumn(timeField_, FormatOleDate(block.SampleTime, DatePattern::Colons), kTimeColumn);
    }
    if (!primed_ || !(block.SampleNote == lastNote_)) {
        lastNote_ = block.SampleNote;
        noteField_.clear();
        AppendColumn(noteField_, StoredNoteText(block.SampleNote), kNoteColumn);
    }
    primed_ = true;
    out.append(timeField_);
    out.append(noteField_);
    for (int j = 0; j < kBoxPoints; ++j)
        AppendColumn(out, MakePointText(box, block, j, mode_, dotString_).ExportText(),
                     kValueColumn);
    out.append(kLineEnd);
}

}  // namespace zt
