/*
 * Runs box operations one at a time, on a worker thread or on the caller's, with the operation's
 * state in lineCtx_ kept apart from the window's in ctx_. Run copies ctx_ into lineCtx_; the way
 * back is OwnedState, published by OnWindow during a panel call, by Post with an event and by
 * Finish at the end. Stop and cancel requests set their flag in both copies. Shutdown ends the
 * running operation before it closes the port and takes the thread down.
 */
#include "line_thread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "line_events.h"
#include "line_panel.h"
#include "link/clock.h"
#include "link/journal.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/transport.h"

namespace zt {
namespace {

// What an operation owns of the application state: the boxes, the test document, the
// line and whether it is busy. The window keeps its view (blocks, display, decimals,
// grid mode, curves), the sample on show, its saving switch, the box the operator
// selected, and the run controls it sets itself; a pass reaches them only through the
// event that shows it.
struct OwnedState {
    explicit OwnedState(const AppContext& from)
        : boxes(from),
          document(from),
          line(from),
          busy(from.BusyFlag),
          fresh(from.FreshSampleFlag) {}

    // Assigning a base part replaces all its fields, so the window's own ones are saved before and
    // put back after. With sample 3 on show and an operation that has reached 9, the assignment
    // writes 9 and the restore brings back 3.
    void PublishInto(AppContext& to) const {
        const int16_t selected = to.SelectedBoxPos;
        static_cast<BoxSetup&>(to) = boxes;
        to.SelectedBoxPos = selected;
        const bool autoSave = to.AutoSave;
        const int shown = to.CurrentSampleNo;
        static_cast<TestDocument&>(to) = document;
        to.AutoSave = autoSave;
        to.CurrentSampleNo = shown;
        static_cast<LineState&>(to) = line;
        to.BusyFlag = busy;
        to.FreshSampleFlag = fresh;
    }

    BoxSetup boxes;
    TestDocument document;
    LineState line;
    bool busy;
    bool fresh;
};

}  // namespace

LineThread::LineThread(AppContext& ctx, PanelSource panel, Transport& transport, Clock& clock)
    : ctx_(ctx), panel_(std::move(panel)), transport_(&transport), clock_(&clock) {
    // The link gets the line's state, not the window's. Run later assigns into lineCtx_ in place,
    // so the same object stays valid for the link.
    link_ = std::make_unique<SerialLink>(*transport_, *clock_, lineCtx_);
    bridge_ = std::make_unique<LinePanel>(*this);
    events_ = std::make_unique<LineEvents>(*this);
}

LineThread::LineThread(AppContext& ctx, PanelSource panel, TransportFactory makeTransport,
                       ClockFactory makeClock)
    : ctx_(ctx), panel_(std::move(panel)) {
    bridge_ = std::make_unique<LinePanel>(*this);
    events_ = std::make_unique<LineEvents>(*this);
    Start(makeTransport, makeClock);
}

LineThread::~LineThread() {
    Shutdown();
}

void LineThread::Start(const TransportFactory& makeTransport, const ClockFactory& makeClock) {
    thread_ = new QThread(this);
    thread_->setObjectName(QStringLiteral("line"));
    // Made without a parent, because Qt does not move an object that has one to another thread;
    // deleteLater on finished disposes of it instead.
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
    // Blocking, so the link exists before the constructor returns and the factories captured by
    // reference are still there. The clock comes first because the transport factory takes it.
    RunOnLine(
        [&] {
            ownClock_ = makeClock();
            clock_ = ownClock_.get();
            ownTransport_ = makeTransport(*clock_);
            transport_ = ownTransport_.get();
            link_ = std::make_unique<SerialLink>(*transport_, *clock_, lineCtx_);
        },
        Qt::BlockingQueuedConnection);
}

void LineThread::RunOnLine(const std::function<void()>& f, Qt::ConnectionType type) {
    QMetaObject::invokeMethod(worker_, f, type);
}

// With a thread of its own this returns once the operation is queued; otherwise op and done have
// both run by then. It also refuses when there is no link, as after a threaded Shutdown.
bool LineThread::Run(Operation op, std::function<void()> done) {
    if (busy_ || !link_) return false;
    busy_ = true;
    // The operation's own copy: whatever the window does from now on stays out of it.
    lineCtx_ = ctx_;
    auto body = [this, op = std::move(op), done = std::move(done)] {
        OpenJournal();
        BoxSession s{lineCtx_, *link_, *clock_, *bridge_, *events_, journal_.get()};
        op(s);
        // The link lets go of the journal here, since the next OpenJournal replaces the object.
        link_->SetJournal(nullptr);
        // Finish goes through the same queue as the posted events, so done runs after the events
        // the operation raised.
        if (Threaded())
            QMetaObject::invokeMethod(
                this, [this, done] { Finish(done); }, Qt::QueuedConnection);
        else
            Finish(done);
    };
    if (Threaded())
        RunOnLine(body, Qt::QueuedConnection);
    else
        body();
    return true;
}

// Runs at the start of each operation, as the test file may have changed since the last. Times
// come from the line's clock, so a virtual clock stamps the entries too.
void LineThread::OpenJournal() {
    const QString path =
        lineCtx_.TestFileName.isEmpty() ? QString() : JournalPathFor(lineCtx_.TestFileName);
    journal_ = path.isEmpty() ? nullptr : std::make_unique<Journal>(path, journalLimit_, [this] {
        return clock_->Now();
    });
    link_->SetJournal(journal_.get());
}

// The state is published and busy_ cleared before done runs, so done sees the final state and may
// start the next operation.
void LineThread::Finish(const std::function<void()>& done) {
    OwnedState(lineCtx_).PublishInto(ctx_);
    busy_ = false;
    if (done) done();
}

bool LineThread::RunAndWait(const Operation& task) {
    if (busy_) return false;
    bool finished = false;
    QEventLoop loop;
    if (!Run(task, [&] {
            finished = true;
            loop.quit();
        }))
        return false;
    // Without a thread done has already run inside Run; a quit before exec has no effect, so
    // entering the loop then would never end.
    if (!finished) loop.exec();
    return true;
}

// The line thread blocks while the closure reads lineCtx_, so the two never touch it together. On
// the window thread the call is direct: a blocking queued call to one's own thread deadlocks.
void LineThread::OnWindow(const std::function<void(OperatorPanel&)>& f) {
    const auto call = [&] {
        OwnedState(lineCtx_).PublishInto(ctx_);
        OperatorPanel* panel = shutDown_ ? nullptr : panel_();
        if (panel != nullptr) f(*panel);
    };
    if (Threaded() && QThread::currentThread() == thread_)
        QMetaObject::invokeMethod(this, call, Qt::BlockingQueuedConnection);
    else
        call();
}

void LineThread::Post(std::function<void(LineThread&)> emitEvent) {
    // The state is copied now, since the operation goes on changing lineCtx_ before the window
    // gets to this event. Two passes posted in a row each arrive with their own state.
    auto deliver = [this, state = OwnedState(lineCtx_), emitEvent = std::move(emitEvent)] {
        state.PublishInto(ctx_);
        // Once the window is going, nobody is left to show the event.
        if (!shutDown_) emitEvent(*this);
    };
    if (Threaded() && QThread::currentThread() == thread_)
        QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
    else
        deliver();
}

// The receiver is held by plain pointer and the connections last as long as this object, so it
// must outlive the events. A second call with the same receiver would deliver each event twice.
void LineThread::ForwardEvents(OperationEvents& to) {
    OperationEvents* e = &to;
    connect(this, &LineThread::sampleButtonChanged, this,
            [e](bool enabled) { e->SampleButtonChanged(enabled); });
    connect(this, &LineThread::commandStateChanged, this,
            [e](bool busy) { e->CommandStateChanged(busy); });
    connect(this, &LineThread::browsingClosed, this, [e] { e->BrowsingClosed(); });
    connect(this, &LineThread::boxesChanged, this,
            [e](const BoxesFound& b) { e->BoxesChanged(b); });
    connect(this, &LineThread::balanced, this, [e](const BalanceShown& b) { e->Balanced(b); });
    connect(this, &LineThread::passOnShow, this, [e](const PassShown& p) { e->PassOnShow(p); });
    connect(this, &LineThread::passFinished, this,
            [e](const PassReport& r) { e->PassFinished(r); });
    connect(this, &LineThread::timedRunChanged, this,
            [e](const TimedRunState& s) { e->TimedRunChanged(s); });
    connect(this, &LineThread::samplingEnded, this, [e](bool stored) { e->SamplingEnded(stored); });
}

void LineThread::RequestStop() {
    ctx_.StopRequest = true;
    // The line's copy is written on the line thread, when that thread handles its queued calls;
    // Wake then ends the wait, so the flag must be set first.
    const auto stop = [this] {
        lineCtx_.StopRequest = true;
        if (clock_) clock_->Wake();
    };
    if (Threaded())
        RunOnLine(stop, Qt::QueuedConnection);
    else
        stop();
}

void LineThread::RequestCancel() {
    ctx_.SearchCancel = true;
    const auto cancel = [this] {
        lineCtx_.SearchCancel = true;
        if (clock_) clock_->Wake();
    };
    if (Threaded())
        RunOnLine(cancel, Qt::QueuedConnection);
    else
        cancel();
}

void LineThread::Shutdown() {
    if (shutDown_) return;
    RequestStop();
    RequestCancel();
    // From here on OnWindow skips the panel and Post drops the event, though both still publish
    // the state. The loop below has to process events, because blocking panel calls and the queued
    // Finish need this thread to run them.
    shutDown_ = true;
    // The operation's calls to the window are still answered (with defaults) while it
    // ends; only then does the line go quiet.
    while (busy_)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    (void)RunAndWait([](BoxSession& s) {
        // Sent before the port closes, while the boxes can still be reached.
        SwitchWorkStatusToManual(s.link);
        if (s.link.LinkOpen()) s.link.CloseLink();
    });
    if (!Threaded()) return;
    // The port belongs to the line thread: it is closed and destroyed there.
    RunOnLine(
        [this] {
            // Taken down in reverse order of use: the link works on the transport and clock, the
            // journal reads the clock, and the transport was made with it.
            link_.reset();
            journal_.reset();
            ownTransport_.reset();
            ownClock_.reset();
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

}  // namespace zt
