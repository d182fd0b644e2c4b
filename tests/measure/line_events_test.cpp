// The line thread's events as the window gets them: queued behind the panel calls that
// came before them, never overtaking one, and each with the state the operation had
// when it sent it, not the state it has by the time the window gets to it. The same
// operations run once on the caller's thread and once on the line thread; the window
// must see the same calls and events in the same order.
#include <QCoreApplication>
#include <QSemaphore>
#include <functional>

#include "measure/balance.h"
#include "measure/balance_download.h"
#include "measure/discovery.h"
#include "measure/line_thread.h"
#include "measure/sample_command.h"
#include "measure_fixture.h"
#include "model/test_document.h"

namespace zt {
namespace {

// The window's side: every panel call and event, and beside each event that names a
// sample or the busy flag what the window's state said when it arrived.
class WindowSide : public MeasurePanel {
  public:
    explicit WindowSide(const AppContext& window) : window_(window) {}

    void PassFinished(const PassReport& report) override {
        MeasurePanel::PassFinished(report);
        if (report.stored) samplesAtEvent.push_back({report.sampleNo, window_.SampleCount});
    }
    void PassOnShow(const PassShown& pass) override {
        MeasurePanel::PassOnShow(pass);
        if (pass.stored) samplesAtEvent.push_back({pass.sampleNo, window_.SampleCount});
    }
    void CommandStateChanged(bool busy) override {
        MeasurePanel::CommandStateChanged(busy);
        busyAtEvent.push_back({busy, window_.BusyFlag});
    }

    std::vector<std::pair<int, int>> samplesAtEvent;  // the event's number, SampleCount
    std::vector<std::pair<bool, bool>> busyAtEvent;   // the event's busy, BusyFlag

  private:
    const AppContext& window_;
};

// One window's state with its line: two balanced boxes, a test to record into.
struct Window {
    explicit Window(const QString& folder) {
        ctx.DataFolder = folder;
        SetDefaultParams(ctx.BoxTable);
        for (BoxParams& b : ctx.BoxTable)
            b.Status = -1;
        ctx.DefinedFile = folder + QStringLiteral("/run.TST");
        ctx.TestFileName = ctx.DefinedFile;
        ctx.AppState = AppStateCode::Recording;
        for (int jh = 0; jh < 2; ++jh)
            boxes.AddBox(jh, sim::BoxState::Balanced).SetPattern(1000 * (jh + 1), 10, 50);
        side.answers = {MsgAnswer::Ok};  // balance again, though all boxes are balanced
    }

    AppContext ctx;
    sim::BoxLine boxes;
    WindowSide side{ctx};
};

// The search, a balance shown with its readings, a single pass, a timed run of three
// passes and a balance download, one operation after another.
void RunAll(LineThread& line) {
    const std::vector<LineThread::Operation> operations = {
        [](BoxSession& s) { ASSERT_TRUE(OpenLink(s.link, s.panel)); },
        [](BoxSession& s) { ASSERT_TRUE(FindBoxes(s)); },
        [](BoxSession& s) {
            (void)BalanceCommand(s, BalanceOptions{false, true});
        },
        [](BoxSession& s) { (void)SampleCommand(s, SampleRequest{}); },
        [](BoxSession& s) { (void)SampleCommand(s, TimedRequest(3)); },
        [](BoxSession& s) { (void)BalanceDownload(s); },
    };
    for (const LineThread::Operation& op : operations)
        ASSERT_TRUE(line.RunAndWait(op));
}

class LineEventsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() != nullptr) return;
        static int argc = 1;
        static char name[] = "measure_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    void TearDown() override { TestDocument::ReleaseWriterLock(); }

    QTemporaryDir inlineDir;
    QTemporaryDir threadedDir;
};

TEST_F(LineEventsTest, TheWindowSeesWhatAnInlineRunShowsEachEventWithItsOwnState) {
    Window inlineWindow(inlineDir.path());
    {
        VirtualClock clock;
        SimulatedTransport transport{inlineWindow.boxes, clock};
        LineThread line(
            inlineWindow.ctx, [&]() -> OperatorPanel* { return &inlineWindow.side; }, transport,
            clock);
        line.ForwardEvents(inlineWindow.side);
        RunAll(line);
        line.Shutdown();
    }
    TestDocument::ReleaseWriterLock();

    Window threaded(threadedDir.path());
    {
        LineThread line(
            threaded.ctx, [&]() -> OperatorPanel* { return &threaded.side; },
            [&](Clock& c) { return std::make_unique<SimulatedTransport>(threaded.boxes, c); },
            [] { return std::make_unique<VirtualClock>(); });
        ASSERT_TRUE(line.Threaded());
        line.ForwardEvents(threaded.side);
        RunAll(line);
        line.Shutdown();
    }

    // The paths differ by the folder only.
    QStringList inlineCalls = inlineWindow.side.calls;
    inlineCalls.replaceInStrings(inlineDir.path(), threadedDir.path());
    EXPECT_EQ(threaded.side.calls, inlineCalls);
    ASSERT_EQ(threaded.side.passes.size(), 4u);
    EXPECT_EQ(threaded.side.samplesAtEvent, inlineWindow.side.samplesAtEvent);
    for (const auto& [sampleNo, count] : threaded.side.samplesAtEvent)
        EXPECT_EQ(count, sampleNo);
    ASSERT_FALSE(threaded.side.busyAtEvent.empty());
    for (const auto& [busy, flag] : threaded.side.busyAtEvent)
        EXPECT_EQ(flag, busy);
    EXPECT_EQ(threaded.ctx.SampleCount, 4);
    EXPECT_FALSE(threaded.ctx.BusyFlag);
}

// The line sends its events faster than the window takes them: here all of them before
// the window takes the first. Each must still arrive with the state of its own moment.
TEST_F(LineEventsTest, EachEventArrivesWithTheStateOfItsMoment) {
    Window window(threadedDir.path());
    LineThread line(
        window.ctx, [&]() -> OperatorPanel* { return &window.side; },
        [&](Clock& c) { return std::make_unique<SimulatedTransport>(window.boxes, c); },
        [] { return std::make_unique<VirtualClock>(); });
    line.ForwardEvents(window.side);
    QSemaphore sent;
    bool finished = false;
    ASSERT_TRUE(line.Run(
        [&](BoxSession& s) {
            for (int n = 1; n <= 3; ++n) {
                s.ctx.SampleCount = static_cast<int16_t>(n);
                s.events.PassFinished({n, s.clock.Now(), true, n, {}});
                s.ctx.BusyFlag = n % 2 == 1;
                s.events.CommandStateChanged(s.ctx.BusyFlag);
            }
            s.ctx.BusyFlag = false;
            sent.release();
        },
        [&] { finished = true; }));
    sent.acquire();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    line.Shutdown();

    EXPECT_EQ(window.side.samplesAtEvent,
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(window.side.busyAtEvent,
              (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {true, true}}));
    EXPECT_EQ(window.ctx.SampleCount, 3);
    EXPECT_FALSE(window.ctx.BusyFlag);
}

}  // namespace
}  // namespace zt
