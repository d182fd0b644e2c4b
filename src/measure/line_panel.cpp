#include "line_panel.h"

#include "journal_events.h"
#include "line_thread.h"
#include "link/journal.h"

namespace zt {

template <typename F>
void LinePanel::Call(F&& f) {
    line_.OnWindow(false, std::forward<F>(f));
}

template <typename F>
void LinePanel::ShowPass(F&& f) {
    line_.OnWindow(true, std::forward<F>(f));
}

void LinePanel::Journalled(const QString& event, const QString& text) const {
    if (Journal* j = line_.CurrentJournal()) j->Write(event, text);
}

MsgAnswer LinePanel::ShowMessage(const Message& message) {
    Journalled(QStringLiteral("message"),
               message.title.isEmpty() ? message.text
                                       : message.title + QStringLiteral(": ") + message.text);
    // Nobody left to answer (the program is ending): the box's own default.
    MsgAnswer answer = message.defaultAnswer;
    Call([&](OperatorPanel& p) { answer = p.ShowMessage(message); });
    return answer;
}

void LinePanel::ShowNotice(const Notice& notice) {
    Journalled(QStringLiteral("notice"), notice.text);
    Call([&](OperatorPanel& p) { p.ShowNotice(notice); });
}

void LinePanel::ShowWaitBox(const QString& firstLine, const QString& cancelCaption) {
    Call([&](OperatorPanel& p) { p.ShowWaitBox(firstLine, cancelCaption); });
}

void LinePanel::SetWaitLine(const QString& firstLine) {
    Call([&](OperatorPanel& p) { p.SetWaitLine(firstLine); });
}

void LinePanel::SetWaitSecondLine(const QString& text) {
    Call([&](OperatorPanel& p) { p.SetWaitSecondLine(text); });
}

void LinePanel::CloseWaitBox() {
    Call([](OperatorPanel& p) { p.CloseWaitBox(); });
}

void LinePanel::SetStatusText(const QString& text) {
    Call([&](OperatorPanel& p) { p.SetStatusText(text); });
}

void LinePanel::SetSampleButtonEnabled(bool enabled) {
    Call([&](OperatorPanel& p) { p.SetSampleButtonEnabled(enabled); });
}

void LinePanel::UpdateCommandState() {
    Call([](OperatorPanel& p) { p.UpdateCommandState(); });
}

void LinePanel::ShowBoxStates() {
    Call([](OperatorPanel& p) { p.ShowBoxStates(); });
}

void LinePanel::RefreshSamplingPanels() {
    Call([](OperatorPanel& p) { p.RefreshSamplingPanels(); });
}

PortChoice LinePanel::ChoosePort(int currentPortNo) {
    PortChoice choice{false, currentPortNo};
    Call([&](OperatorPanel& p) { choice = p.ChoosePort(currentPortNo); });
    return choice;
}

void LinePanel::ClearDescriptionList() {
    Call([](OperatorPanel& p) { p.ClearDescriptionList(); });
}

void LinePanel::RebuildDataGrid() {
    Call([](OperatorPanel& p) { p.RebuildDataGrid(); });
}

void LinePanel::ShowSampleValues() {
    ShowPass([](OperatorPanel& p) { p.ShowSampleValues(); });
}

void LinePanel::ShowSampleCaption(const QString& text) {
    ShowPass([&](OperatorPanel& p) { p.ShowSampleCaption(text); });
}

void LinePanel::ShowBalanceStates(const QList<QStringList>& rows) {
    ShowPass([&](OperatorPanel& p) { p.ShowBalanceStates(rows); });
}

void LinePanel::AppendCurvePoint() {
    ShowPass([](OperatorPanel& p) { p.AppendCurvePoint(); });
}

void LinePanel::DrawCurves() {
    ShowPass([](OperatorPanel& p) { p.DrawCurves(); });
}

void LinePanel::ShowStopButton(bool show) {
    Call([&](OperatorPanel& p) { p.ShowStopButton(show); });
}

void LinePanel::SetTimedParametersEnabled(bool enabled) {
    Call([&](OperatorPanel& p) { p.SetTimedParametersEnabled(enabled); });
}

void LinePanel::SetSampleCountText(const QString& text) {
    Call([&](OperatorPanel& p) { p.SetSampleCountText(text); });
}

void LinePanel::SetAverageText(const QString& text) {
    Call([&](OperatorPanel& p) { p.SetAverageText(text); });
}

void LinePanel::FocusAverage() {
    Call([](OperatorPanel& p) { p.FocusAverage(); });
}

void LinePanel::Reactivate() {
    ShowPass([](OperatorPanel& p) { p.Reactivate(); });
}

void LinePanel::PassFinished(const PassReport& report) {
    QStringList unreliable;
    for (const int box : report.unreliableBoxes)
        unreliable << QString::number(box);
    Journalled(QStringLiteral("pass"),
               QStringLiteral("n=%1 ").arg(report.passNo) +
                   (report.stored ? QStringLiteral("stored=%1").arg(report.sampleNo)
                                  : QStringLiteral("not-stored")) +
                   (unreliable.isEmpty()
                        ? QString()
                        : QStringLiteral(" unreliable=") + unreliable.join(QLatin1Char(','))));
    ShowPass([&](OperatorPanel& p) { p.PassFinished(report); });
}

}  // namespace zt
