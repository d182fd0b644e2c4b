#pragma once
// What an operation tells whoever shows its results: each event carries the values to
// show, so the window puts them into its own view and never reads the operation's state.
// The line thread hands them to the window as queued signals; the command-line tool logs
// the passes; tests record them in order, next to the panel's calls.
//
// Every event has an empty default, so a receiver implements only what it shows.

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "model/owned_state.h"

namespace zt {

// One pass a sampling run has finished, for a receiver that keeps a log of the run.
struct PassReport {
    int passNo = 0;  // 1-based within the run
    QDateTime time;  // the pass's SampleTime
    bool stored = false;
    int sampleNo = 0;            // its number in the test file when stored
    QList<int> unreliableBoxes;  // 1-based numbers of the boxes whose transfer failed
};

// What became of the boxes, which tells the window what to lay out again.
enum class BoxChange {
    WorkingList,  // a search or check built the working list: the sampling panels
    Searched,     // the search has ended: the data grid afresh and the lamps
    States,       // the boxes' states changed: the lamps
};

struct BoxesFound {
    BoxChange change = BoxChange::States;
    BoxRecords boxes{};  // the box table, with each box's Status
    std::array<int16_t, kBoxCount> workingBoxes{};
    int16_t workingBoxCount = 0;
};

// A pass as the window shows it: in the data grid, LblCaption and, when stored, in the
// curve window if the window shows one then (whether it does is the window's own state:
// it may have opened it while the pass waited on the line).
struct PassShown {
    SampleBlockArray blocks{};  // as the line delivered them (the means of a timed pass)
    int sampleNo = 0;           // the sample on show: the pass's number once it is stored
    QString caption;            // empty: LblCaption stays as it is
    bool stored = false;
};

// A balance as the window shows it: the readings the boxes balanced on, or instead of
// them the balance state of every point.
struct BalanceShown {
    SampleBlockArray blocks{};
    bool showValues = false;
    QList<QStringList> stateRows;  // one row of ten texts per working box, in list order
    QString caption;               // the balance time; empty: LblCaption stays as it is
    BoxRecords boxes{};            // for the lamps
};

// A timed run's controls: the stop button over the sample button, the frame of the
// timer's parameters, and the texts the run corrects in TxtNum and TxtAve.
struct TimedRunState {
    enum class Phase {
        Planned,  // the plan is taken: averageText is what TxtAve shows
        Refused,  // the readings do not fit the interval: the focus goes to TxtAve
        Started,  // stop button shown, parameters disabled; countText for TxtNum
        Ended,    // stop button hidden, parameters enabled again
    };
    Phase phase = Phase::Planned;
    QString countText;    // empty: TxtNum stays as typed
    QString averageText;  // empty: TxtAve stays as typed
};

class OperationEvents {
  public:
    virtual ~OperationEvents() = default;

    // The sample button, disabled while an operation needs the line for itself.
    virtual void SampleButtonChanged(bool enabled) { (void)enabled; }
    // BusyFlag or what the commands depend on changed: the menus and toolbar follow.
    virtual void CommandStateChanged(bool busy) { (void)busy; }
    // A search closed the file that was being browsed: its descriptions go.
    virtual void BrowsingClosed() {}
    virtual void BoxesChanged(const BoxesFound& boxes) { (void)boxes; }
    virtual void Balanced(const BalanceShown& balance) { (void)balance; }
    virtual void PassOnShow(const PassShown& pass) { (void)pass; }
    // A sampling pass has ended, stored or not.
    virtual void PassFinished(const PassReport& report) { (void)report; }
    virtual void TimedRunChanged(const TimedRunState& state) { (void)state; }
    // The sample command has ended: the window's activation handling once more, after
    // its curve window, when shown, was drawn again with the passes the command stored.
    virtual void SamplingEnded(bool passesStored) { (void)passesStored; }
};

}  // namespace zt

Q_DECLARE_METATYPE(zt::PassReport)
Q_DECLARE_METATYPE(zt::BoxesFound)
Q_DECLARE_METATYPE(zt::PassShown)
Q_DECLARE_METATYPE(zt::BalanceShown)
Q_DECLARE_METATYPE(zt::TimedRunState)
