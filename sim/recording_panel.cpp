/*
 * Turns what an operation shows into plain data a test can check afterwards. The panel and event
 * methods add a line to calls, which keeps their order across both interfaces, and store arguments
 * in lists or last-value fields. Return values come from the script, and two hooks let a test step
 * in while the operation runs.
 */
#include "recording_panel.h"

namespace zt {

QStringList RecordingPanel::MessageTexts() const {
    QStringList texts;
    for (const Message& m : messages)
        texts << m.text;
    return texts;
}

QStringList RecordingPanel::NoticeTexts() const {
    QStringList texts;
    for (const Notice& n : notices)
        texts << n.text;
    return texts;
}

MsgAnswer RecordingPanel::ShowMessage(const Message& message) {
    messages.push_back(message);
    calls << QStringLiteral("ShowMessage(%1)").arg(message.text);
    // The message is recorded before the script is asked. With two scripted answers and three
    // messages, the third gets its own default.
    if (answers.empty()) return message.defaultAnswer;
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

void RecordingPanel::ShowNotice(const Notice& notice) {
    notices.push_back(notice);
    calls << QStringLiteral("ShowNotice(%1)").arg(notice.text);
}

void RecordingPanel::ShowWaitBox(const QString& firstLine, const QString& caption) {
    // The two-argument arg() fills both places in one pass, so a %2 inside firstLine stays plain
    // text.
    calls << QStringLiteral("ShowWaitBox(%1|%2)").arg(firstLine, caption);
    waitBoxOpen = true;
    cancelCaption = caption;
    waitLines << firstLine;
}

void RecordingPanel::SetWaitLine(const QString& firstLine) {
    calls << QStringLiteral("SetWaitLine(%1)").arg(firstLine);
    waitLines << firstLine;
}

void RecordingPanel::SetWaitSecondLine(const QString& text) {
    calls << QStringLiteral("SetWaitSecondLine(%1)").arg(text);
    secondLines << text;
    // Runs last, so the hook finds the text already in secondLines, and whatever it sets off is
    // logged after this call.
    if (onSecondLine) onSecondLine(text);
}

void RecordingPanel::CloseWaitBox() {
    calls << QStringLiteral("CloseWaitBox()");
    waitBoxOpen = false;
}

void RecordingPanel::SetStatusText(const QString& text) {
    calls << QStringLiteral("SetStatusText(%1)").arg(text);
    statusTexts << text;
    if (onStatusText) onStatusText(text);
}

PortChoice RecordingPanel::ChoosePort(int currentPortNo) {
    calls << QStringLiteral("ChoosePort(%1)").arg(currentPortNo);
    ++portDialogs;
    portDialogStart = currentPortNo;
    // The choice is not used up: later dialogs return the same one until the test changes
    // portChoice.
    return portChoice;
}

void RecordingPanel::SampleButtonChanged(bool enabled) {
    calls << QStringLiteral("SampleButtonChanged(%1)").arg(enabled ? 1 : 0);
    sampleButtonEnabled = enabled;
}

void RecordingPanel::CommandStateChanged(bool busy) {
    calls << QStringLiteral("CommandStateChanged(%1)").arg(busy ? 1 : 0);
    ++commandStateUpdates;
}

void RecordingPanel::BrowsingClosed() {
    calls << QStringLiteral("BrowsingClosed()");
}

void RecordingPanel::BoxesChanged(const BoxesFound& boxes) {
    switch (boxes.change) {
        case BoxChange::WorkingList:
            calls << QStringLiteral("BoxesChanged(working-list)");
            // Leaves before the counter, so a working-list change is logged but not counted as a
            // lamp showing.
            return;
        case BoxChange::Searched:
            calls << QStringLiteral("BoxesChanged(searched)");
            break;
        case BoxChange::States:
            calls << QStringLiteral("BoxesChanged(states)");
            break;
    }
    ++boxStateShows;
}

}  // namespace zt
