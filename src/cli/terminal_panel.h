#pragma once
// The operator of zt4610-tool record at a terminal: prints every message, wait-box line
// and finished pass (the one event it shows) of the operations to out, and answers their questions
// from the options. OK/Cancel questions (the one before a repeated balance) are answered OK, Yes/No
// questions (the overwrite question is the only one a recording meets) Yes only when overwrite is
// allowed.

#include <QTextStream>

#include "measure/operation_events.h"
#include "measure/operator_panel.h"

namespace zt::cli {

class TerminalPanel : public OperatorPanel, public OperationEvents {
  public:
    TerminalPanel(QTextStream& out, bool overwrite) : out_(out), overwrite_(overwrite) {}

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& firstLine) override;
    void PassFinished(const PassReport& report) override;

  private:
    QTextStream& out_;
    bool overwrite_;
};

}  // namespace zt::cli
