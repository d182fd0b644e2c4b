#pragma once
// An operator for tests: records everything an operation shows, its panel calls and its
// events in one list, and answers the questions from a script. Stands in for the main
// window wherever a box operation runs without one.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "measure/operation_events.h"
#include "measure/operator_panel.h"

namespace zt {

class RecordingPanel : public OperatorPanel, public OperationEvents {
  public:
    // --- The script ----------------------------------------------------------------------
    // Answers for the message boxes, in order; when it runs dry a box gets its default
    // answer.
    std::deque<MsgAnswer> answers;
    // What the port dialog returns.
    PortChoice portChoice{true, 1};
    // Called with every text the operation puts into the wait box's second line (the
    // search shows the box it queries there): a test presses cancel from here.
    std::function<void(const QString&)> onSecondLine;
    // Called with every status bar text.
    std::function<void(const QString&)> onStatusText;

    // --- What was shown ------------------------------------------------------------------
    std::vector<Message> messages;
    std::vector<Notice> notices;
    // Every call and event in order, as "Name(argument)", e.g.
    // "ShowWaitBox(请稍候|结束查找(&E))" or "BoxesChanged(searched)".
    QStringList calls;
    QStringList waitLines;    // first lines of the wait box, from ShowWaitBox and SetWaitLine
    QStringList secondLines;  // second lines
    QStringList statusTexts;
    bool waitBoxOpen = false;
    QString cancelCaption;
    bool sampleButtonEnabled = true;
    int commandStateUpdates = 0;
    int boxStateShows = 0;
    int portDialogs = 0;
    int portDialogStart = 0;  // the port number the last dialog opened with

    // Texts of the messages shown, in order.
    [[nodiscard]] QStringList MessageTexts() const;
    // Texts of the notices, in order.
    [[nodiscard]] QStringList NoticeTexts() const;

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowNotice(const Notice& notice) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& firstLine) override;
    void SetWaitSecondLine(const QString& text) override;
    void CloseWaitBox() override;
    void SetStatusText(const QString& text) override;
    PortChoice ChoosePort(int currentPortNo) override;

    void SampleButtonChanged(bool enabled) override;
    void CommandStateChanged(bool busy) override;
    void BrowsingClosed() override;
    // Counts lamp showings (boxStateShows) as the window makes them.
    void BoxesChanged(const BoxesFound& boxes) override;
};

}  // namespace zt
