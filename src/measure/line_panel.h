#pragma once
// The operator panel an operation on the line thread talks to: every call goes on to the
// window's panel on the window thread (an ask waits there for the answer, and with it the
// line), with the operation's state published first.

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
    void SetSampleButtonEnabled(bool enabled) override;
    void UpdateCommandState() override;
    void ShowBoxStates() override;
    void RefreshSamplingPanels() override;
    PortChoice ChoosePort(int currentPortNo) override;
    void ClearDescriptionList() override;
    void RebuildDataGrid() override;
    void ShowSampleValues() override;
    void ShowSampleCaption(const QString& text) override;
    void ShowBalanceStates(const QList<QStringList>& rows) override;
    void AppendCurvePoint() override;
    void DrawCurves() override;
    void ShowStopButton(bool show) override;
    void SetTimedParametersEnabled(bool enabled) override;
    void SetSampleCountText(const QString& text) override;
    void SetAverageText(const QString& text) override;
    void FocusAverage() override;
    void Reactivate() override;
    void PassFinished(const PassReport& report) override;

  private:
    // A call that shows nothing of a pass, and one that does.
    template <typename F>
    void Call(F&& f);
    template <typename F>
    void ShowPass(F&& f);

    // Every message and notice shown is journalled, whichever operation shows it.
    void Journalled(const QString& event, const QString& text) const;

    LineThread& line_;
};

}  // namespace zt
