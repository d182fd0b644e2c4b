/*
 * Keeps one erasable progress line on err_ apart from the lines TerminalPanel prints: the
 * overrides erase it first, then pass the call on, and shown_ tells whether there is anything to
 * erase.
 */
#include "record_panel.h"

namespace zt::cli {
namespace {

// Back to the start of the line and erase it.
constexpr char kEraseLine[] = "\r\x1b[K";

}  // namespace

MsgAnswer RecordPanel::ShowMessage(const Message& message) {
    ClearProgress();
    return TerminalPanel::ShowMessage(message);
}

// TerminalPanel::ShowWaitBox calls this virtually, so opening a wait box clears the progress line
// too.
void RecordPanel::SetWaitLine(const QString& firstLine) {
    ClearProgress();
    TerminalPanel::SetWaitLine(firstLine);
}

void RecordPanel::PassFinished(const PassReport& report) {
    ClearProgress();
    TerminalPanel::PassFinished(report);
}

void RecordPanel::ClearProgress() {
    if (!shown_) return;
    err_ << kEraseLine;
    err_.flush();
    shown_ = false;
}

void RecordPanel::ShowProgress(const QString& text) {
    if (!showProgress_) return;
    const QString line = text.trimmed();
    // Blank text takes the line away instead of leaving an empty one marked as shown.
    if (line.isEmpty()) {
        ClearProgress();
        return;
    }
    err_ << kEraseLine << line;
    err_.flush();
    shown_ = true;
}

}  // namespace zt::cli
