#pragma once
// Everything a box operation needs from the screen. The main window implements it with
// widgets, the command-line tool with a terminal, tests with a recorder that answers from
// a script. Operations in link/ and measure/ reach the operator only through it.
//
// Every hook but ShowMessage has an empty default, so a panel implements only what it
// shows and a new hook does not break the panels that do not need it.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zt {

enum class MsgIcon { None, Information, Exclamation, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// One pass a sampling run has finished, for a panel that keeps a log of the run.
struct PassReport {
    int passNo = 0;  // 1-based within the run
    QDateTime time;  // the pass's SampleTime
    bool stored = false;
    int sampleNo = 0;            // its number in the test file when stored
    QList<int> unreliableBoxes;  // 1-based numbers of the boxes whose transfer failed
};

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

    // --- What the measurement operations show -------------------------------------------
    // The data grid shows SampleBlocks of the working boxes in the current display mode.
    virtual void ShowSampleValues() {}
    // LblCaption, the line above the data grid saying what it shows.
    virtual void ShowSampleCaption(const QString& text) { (void)text; }
    // The data grid shows the balance state per point instead of values: one row of ten
    // texts per working box, in list order.
    virtual void ShowBalanceStates(const QList<QStringList>& rows) { (void)rows; }
    // The curve window (only called while it is shown): take the pass just stored, and
    // the draw button.
    virtual void AppendCurvePoint() {}
    virtual void DrawCurves() {}
    // Timed sampling: the stop button over the sample button (shown: enabled, in front,
    // with the focus), the frame of the timer's parameters, and the texts the run
    // corrects in TxtNum and TxtAve.
    virtual void ShowStopButton(bool show) { (void)show; }
    virtual void SetTimedParametersEnabled(bool enabled) { (void)enabled; }
    virtual void SetSampleCountText(const QString& text) { (void)text; }
    virtual void SetAverageText(const QString& text) { (void)text; }
    virtual void FocusAverage() {}
    // The main window's activation handling once more, after a sampling run.
    virtual void Reactivate() {}
    // A sampling pass has ended, stored or not.
    virtual void PassFinished(const PassReport& report) { (void)report; }
};

}  // namespace zt
