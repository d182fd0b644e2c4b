/*
 * Hands an operation's panel calls to the window's panel through LineThread::OnWindow, which
 * returns after the closure has run there. With no panel left the closure is skipped, so the calls
 * that return a result fill in a default first. Messages and notices are journalled before they
 * are shown, which puts them ahead of whatever follows the operator's answer.
 */
#include "line_panel.h"

#include "journal_events.h"
#include "line_thread.h"
#include "link/journal.h"

namespace zt {

// Returns once f has run or been skipped; the closures below capture arguments and results by
// reference and depend on that wait.
template <typename F>
void LinePanel::Call(F&& f) {
    line_.OnWindow(std::forward<F>(f));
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

PortChoice LinePanel::ChoosePort(int currentPortNo) {
    // Stands when no panel can be asked: false, with the port number unchanged.
    PortChoice choice{false, currentPortNo};
    Call([&](OperatorPanel& p) { choice = p.ChoosePort(currentPortNo); });
    return choice;
}

}  // namespace zt
