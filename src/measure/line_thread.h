#pragma once
// The line thread: the one place where box operations run. It owns the transport, the
// link and the line's clock, so the window never waits on the line: it starts an
// operation, answers it through the operator panel, whose calls are handed to the
// window thread, and hears of its results through this object's signals.
//
// An operation works on the line's own copy of the application state, taken when it
// starts. With every panel call and every event the state the operation owns (boxes,
// test file count, flags) is published into the window's state, on the window thread,
// so the window never reads half of a change. What the operation shows (a pass, a
// balance, the boxes found) reaches the window only as the values its event carries:
// the blocks on show and the sample number are the window's own. Nothing the window
// does meanwhile — browsing, switching the display — reaches the operation.
//
// For tests the operations may run on the caller's thread instead, on a transport and a
// clock the test owns (the simulated line and the virtual clock); everything else stays
// the same.

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

#include "measure/box_session.h"
#include "measure/operation_events.h"
#include "model/app_context.h"
#include "model/settings_store.h"  // kDefaultJournalLimitBytes

namespace zt {

class Clock;
class Journal;
class LineEvents;
class LinePanel;
class OperatorPanel;
class SerialLink;
class Transport;

class LineThread : public QObject {
    Q_OBJECT
  public:
    // Made on the line thread, after the line's clock: a simulated line paces itself on it.
    using TransportFactory = std::function<std::unique_ptr<Transport>(Clock& lineClock)>;
    using ClockFactory = std::function<std::unique_ptr<Clock>()>;
    using PanelSource = std::function<OperatorPanel*()>;
    using Operation = std::function<void(BoxSession&)>;

    // Operations run on the caller's thread, on this transport and clock.
    LineThread(AppContext& ctx, PanelSource panel, Transport& transport, Clock& clock);
    // Operations run on a thread of their own, which makes its transport and clock there
    // (a serial port belongs to the thread that created it).
    LineThread(AppContext& ctx, PanelSource panel, TransportFactory makeTransport,
               ClockFactory makeClock);
    ~LineThread() override;
    LineThread(const LineThread&) = delete;
    LineThread& operator=(const LineThread&) = delete;

    // True from Run until its done callback has been called.
    [[nodiscard]] bool Busy() const { return busy_; }
    [[nodiscard]] bool Threaded() const { return thread_ != nullptr; }

    // Runs op on the line; then, on the window thread, publishes the state it left and
    // calls done. Refused (false) while another operation runs.
    bool Run(Operation op, std::function<void()> done = {});
    // Runs a short task (opening the port, local work) and returns when it has ended; the
    // window's events go on meanwhile. Only when no operation runs.
    bool RunAndWait(const Operation& task);

    // How large the journal beside the test file may grow, for the operations started
    // from now on (the window reads it from the settings store).
    void SetJournalLimit(qint64 bytes) { journalLimit_ = bytes; }
    // The journal of the running operation, or null; only from the line.
    [[nodiscard]] Journal* CurrentJournal() const { return journal_.get(); }

    // The stop button of a timed run, and the cancel button of the wait box: they reach
    // the running operation at once, waking its wait.
    void RequestStop();
    void RequestCancel();

    // Hands every event from now on to a receiver of the window thread, for one that
    // implements OperationEvents instead of connecting the signals one by one.
    void ForwardEvents(OperationEvents& to);

    // Ends the running operation (stop and cancel; panel calls get their default answers
    // from now on), switches the boxes to local work, closes the port and ends the thread.
    void Shutdown();

  signals:
    // The operation's events (operation_events.h), on the window thread, each after the
    // state it left at that moment has been published.
    void sampleButtonChanged(bool enabled);
    void commandStateChanged(bool busy);
    void browsingClosed();
    void boxesChanged(const zt::BoxesFound& boxes);
    void balanced(const zt::BalanceShown& balance);
    void passOnShow(const zt::PassShown& pass);
    void passFinished(const zt::PassReport& report);
    void timedRunChanged(const zt::TimedRunState& state);
    void samplingEnded(bool passesStored);

  private:
    friend class LineEvents;
    friend class LinePanel;

    void Start(const TransportFactory& makeTransport, const ClockFactory& makeClock);
    void RunOnLine(const std::function<void()>& f, Qt::ConnectionType type);
    void Finish(const std::function<void()>& done);
    // The journal beside the operation's test file (none without one), on the line.
    void OpenJournal();
    // Runs f on the window thread with the operation's state published first; while the
    // line waits for it, nothing changes that state.
    void OnWindow(const std::function<void(OperatorPanel&)>& f);
    // Hands an event to the window thread without waiting: the state as it is now goes
    // with it and is published there before emitEvent runs.
    void Post(std::function<void(LineThread&)> emitEvent);

    AppContext& ctx_;
    PanelSource panel_;
    AppContext lineCtx_;
    std::unique_ptr<Transport> ownTransport_;
    std::unique_ptr<Clock> ownClock_;
    Transport* transport_ = nullptr;
    Clock* clock_ = nullptr;
    std::unique_ptr<SerialLink> link_;
    std::unique_ptr<LinePanel> bridge_;
    std::unique_ptr<LineEvents> events_;
    std::unique_ptr<Journal> journal_;
    qint64 journalLimit_ = kDefaultJournalLimitBytes;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;  // lives on the line thread; queued calls run there
    bool busy_ = false;
    bool shutDown_ = false;
};

}  // namespace zt
