#pragma once
// What a box operation needs from a person: ask and tell (message boxes, notices),
// progress (the wait box, the status bar, its cancel button) and the choice of a port.
// The main window implements it with widgets, the command-line tool with a terminal,
// tests with a recorder that answers from a script. What an operation shows of its
// results (values, captions, the boxes found, command states) are its events instead
// (operation_events.h).
//
// Every call but ShowMessage has an empty default, so a panel implements only what it
// shows.

#include <QDateTime>
#include <QString>

namespace zt {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// The result of the port dialog.
struct PortChoice {
    bool confirmed = false;
    int portNo = 1;  // the port the operator chose (and the dialog managed to open)
};

// What a timed run would show in an OK-only box: it goes to the window's message list
// instead, so that nobody has to be there to click it and the run keeps its schedule.
struct Notice {
    QDateTime time;
    int box = 0;  // 1-based box number, 0 when the notice names none
    QString text;
};

struct Message {
    QString text;
    QString title;  // empty: the box has no title of its own
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    // The button preselected for Enter; for Ok the only one.
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

class OperatorPanel {
  public:
    virtual ~OperatorPanel() = default;

    // A message box; returns the button the operator chose (Escape: Cancel or No).
    virtual MsgAnswer ShowMessage(const Message& message) = 0;
    // A notice for the message list; a panel without one shows it as a message.
    virtual void ShowNotice(const Notice& notice) {
        Message m;
        m.text = notice.text;
        (void)ShowMessage(m);
    }

    // The wait box: topmost, not blocking. An empty cancelCaption hides its button; the
    // button's click sets AppContext::SearchCancel and closes the box.
    virtual void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) {
        (void)firstLine;
        (void)cancelCaption;
    }
    virtual void SetWaitLine(const QString& firstLine) { (void)firstLine; }
    // The second line, made visible by the first call.
    virtual void SetWaitSecondLine(const QString& text) { (void)text; }
    virtual void CloseWaitBox() {}

    // First panel of the status bar.
    virtual void SetStatusText(const QString& text) { (void)text; }

    // The port dialog, modal, opened on currentPortNo. It tries the chosen port itself and
    // stays open until the operator picks one that opens or cancels. The default cancels.
    virtual PortChoice ChoosePort(int currentPortNo) { return {false, currentPortNo}; }
};

}  // namespace zt
