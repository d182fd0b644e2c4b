#pragma once
// The operator panel an operation on the line thread talks to: every call goes on to the
// window's panel on the window thread (an ask waits there for the answer, and with it the
// line), with the operation's state published first. Its results go as events
// (line_events.h).

#include "measure/operator_panel.h"

namespace zt {

class LineThread;

class LinePanel final : public OperatorPanel {
  public:
    explicit LinePanel(LineThread& line) : line_(line) {}

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowNotice(const Notice& notice) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& firstLine) override;
    void SetWaitSecondLine(const QString& text) override;
    void CloseWaitBox() override;
    void SetStatusText(const QString& text) override;
    PortChoice ChoosePort(int currentPortNo) override;

  private:
    template <typename F>
    void Call(F&& f);

    // Every message and notice shown is journalled, whichever operation shows it.
    void Journalled(const QString& event, const QString& text) const;

    LineThread& line_;
};

}  // namespace zt
