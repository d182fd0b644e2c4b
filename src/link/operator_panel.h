#pragma once
// Everything a box operation needs from the screen. The main window implements it with
// widgets, the command-line tool with a terminal, tests with a recorder that answers from
// a script. Operations in link/ and measure/ reach the operator only through it.
//
// Every hook but ShowMessage has an empty default, so a panel implements only what it
// shows and a new hook does not break the panels that do not need it.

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
    virtual void SetSampleButtonEnabled(bool enabled) { (void)enabled; }
    virtual void UpdateCommandState() {}
    // The sixteen lamps of the box status grid.
    virtual void ShowBoxStates() {}
    // Enabled state of the sampling panels after the working boxes changed.
    virtual void RefreshSamplingPanels() {}

    // The port dialog, modal, opened on currentPortNo. It tries the chosen port itself and
    // stays open until the operator picks one that opens or cancels. The default cancels.
    virtual PortChoice ChoosePort(int currentPortNo) { return {false, currentPortNo}; }
    // Empties the list of the test-state description box (the notes of stored passes).
    virtual void ClearDescriptionList() {}
    // Lays the data grid out afresh for the working boxes (after a search).
    virtual void RebuildDataGrid() {}
};

}  // namespace zt
