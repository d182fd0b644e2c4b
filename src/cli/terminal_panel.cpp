/*
 * Turns the calls of a running operation into lines of text on out_ and answers its questions at
 * once, without reading any input. Each call flushes, so a line can be seen while the operation
 * goes on. overwrite_ is the one option that changes an answer.
 */
#include "terminal_panel.h"

#include <QCoreApplication>

#include "compute/date_format.h"

namespace zt::cli {
namespace {

// Despite the name the result can span lines: each carriage return becomes a line break with four
// blanks, so "a\rb" prints b indented below a.
QString OneLine(QString text) {
    return text.replace(QChar('\r'), QStringLiteral("\n    "));
}

// The caption of the button the terminal chose, as the message box would show it. The
// texts name their context "zt" themselves: in this namespace lupdate would give them
// one of its own.
QString AnswerName(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::Ok:
            return QCoreApplication::translate("zt", "确定");
        case MsgAnswer::Cancel:
            return QCoreApplication::translate("zt", "取消");
        case MsgAnswer::Yes:
            return QCoreApplication::translate("zt", "是");
        case MsgAnswer::No:
            return QCoreApplication::translate("zt", "否");
    }
    // Reached only by a value outside the four answers; the caption is then empty.
    return {};
}

}  // namespace

MsgAnswer TerminalPanel::ShowMessage(const Message& m) {
    if (!m.title.isEmpty()) out_ << m.title << QCoreApplication::translate("zt", "：");
    out_ << OneLine(m.text) << '\n';
    // Stays in force for button sets the two tests below do not name, such as a plain OK message,
    // which also gets no line about an automatic answer.
    MsgAnswer answer = m.defaultAnswer;
    if (m.buttons == MsgButtons::OkCancel) answer = MsgAnswer::Ok;
    if (m.buttons == MsgButtons::YesNo) answer = overwrite_ ? MsgAnswer::Yes : MsgAnswer::No;
    if (m.buttons != MsgButtons::Ok)
        out_ << QCoreApplication::translate("zt", "  → 自动回答：") << AnswerName(answer) << '\n';
    out_.flush();
    return answer;
}

void TerminalPanel::ShowWaitBox(const QString& firstLine, const QString&) {
    // A virtual call, so a derived panel's SetWaitLine runs here as well. The cancel caption is
    // dropped.
    SetWaitLine(firstLine);
}

void TerminalPanel::SetWaitLine(const QString& firstLine) {
    out_ << firstLine << '\n';
    out_.flush();
}

void TerminalPanel::PassFinished(const PassReport& r) {
    QStringList boxes;
    for (const int b : r.unreliableBoxes)
        boxes << QString::number(b);
    // The sample number is printed only for a stored pass; otherwise NOT STORED takes its place.
    out_ << "pass " << r.passNo << "  " << FormatDate(r.time, DatePattern::Dashed) << "  "
         << (r.stored ? QStringLiteral("sample %1").arg(r.sampleNo) : QStringLiteral("NOT STORED"))
         << "  unreliable: " << (boxes.isEmpty() ? QStringLiteral("none") : boxes.join(' '))
         << '\n';
    out_.flush();
}

}  // namespace zt::cli
