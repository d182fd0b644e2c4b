#pragma once
// The main window's side of OperatorPanel: message boxes, notices, the wait box, the
// status bar and the port dialog, as the box operations ask for them.

#include <QMessageBox>

#include "measure/operator_panel.h"

namespace zt {

class MainWindow;

// The Qt message box a message describes, for showing or for inspection.
void SetUpMessageBox(QMessageBox& box, const Message& message);
[[nodiscard]] MsgAnswer AnswerOf(QMessageBox::StandardButton button);

class WindowPanel : public OperatorPanel {
  public:
    explicit WindowPanel(MainWindow& window) : window_(window) {}

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowNotice(const Notice& notice) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& firstLine) override;
    void SetWaitSecondLine(const QString& text) override;
    void CloseWaitBox() override;
    void SetStatusText(const QString& text) override;
    PortChoice ChoosePort(int currentPortNo) override;

  private:
    MainWindow& window_;
};

}  // namespace zt
