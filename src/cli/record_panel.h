#pragma once
// What zt4610-tool record shows: the terminal panel's lines on stdout, and, when stderr
// is a terminal, what the desktop shows in its status bar and wait box while it works
// (the box being asked, the transfers, the countdown to the next pass) as one line on
// stderr that each new text overwrites. A log that stdout is piped to stays free of it.

#include "terminal_panel.h"

namespace zt::cli {

class RecordPanel final : public TerminalPanel {
  public:
    RecordPanel(QTextStream& out, QTextStream& err, bool overwrite, bool showProgress)
        : TerminalPanel(out, overwrite), err_(err), showProgress_(showProgress) {}

    MsgAnswer ShowMessage(const Message& message) override;
    void SetWaitLine(const QString& firstLine) override;
    void PassFinished(const PassReport& report) override;
    void SetWaitSecondLine(const QString& text) override { ShowProgress(text); }
    void SetStatusText(const QString& text) override { ShowProgress(text); }

    // Empties the progress line, so that the next line starts at the left.
    void ClearProgress();

  private:
    void ShowProgress(const QString& text);

    QTextStream& err_;
    bool showProgress_;
    bool shown_ = false;
};

}  // namespace zt::cli
