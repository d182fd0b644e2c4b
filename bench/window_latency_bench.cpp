// How late the window thread answers while the line is busy: a 10 ms timer on the
// window thread, its lateness over a 16-box pass and over an all-box balance, with the
// operations on the line thread and the simulated line paced at 1200 bit/s under the
// real clock, as the program runs them. Also the pass time against the protocol floor.
//
// Prints, for run_all.sh:
//   window latency during a 16-box pass: p99 P ms, max M ms, pass T ms, floor F ms
//   window latency during a 16-box balance: p99 P ms, max M ms

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/clock.h"
#include "link/protocol.h"
#include "model/app_context.h"
#include "model/settings_store.h"
#include "sim/box_line.h"
#include "sim/simulated_transport.h"
#include "ui/main/main_window.h"
#include "ui/main/modal_dialogs.h"
#include "ui/main/sampling_panel.h"

namespace {

constexpr int kTickMs = 10;
constexpr int kBoxes = 16;

// Answers the balance dialog and the file dialog; the rest are the real ones.
class BenchDialogs final : public zt::ModalDialogs {
  public:
    QString file;
    QString AskTestFileName(QWidget*, bool, const QString&) override { return file; }
    QString AskSaveAsName(QWidget*, const QString&) override { return {}; }
    std::optional<zt::BalanceOptions> AskBalanceOptions(QWidget*) override {
        return zt::BalanceOptions{};
    }
};

struct Latency {
    double p99 = 0;
    double max = 0;
    double wallMs = 0;
};

// Starts op, then measures the lateness of a kTickMs timer until the line is idle again.
template <typename Start>
Latency Measure(zt::MainWindow& window, Start start) {
    std::vector<double> late;
    QElapsedTimer wall;
    QElapsedTimer since;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        late.push_back(std::max(0.0, static_cast<double>(since.nsecsElapsed()) / 1e6 - kTickMs));
        since.restart();
    });
    wall.start();
    since.start();
    tick.start(kTickMs);
    start();
    while (window.Line().Busy())
        QTest::qWait(1);
    tick.stop();
    Latency r;
    r.wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    if (late.empty()) return r;
    std::sort(late.begin(), late.end());
    r.p99 = late[static_cast<size_t>(static_cast<double>(late.size() - 1) * 0.99)];
    r.max = late.back();
    return r;
}

// The protocol's floor of a pass of n ten-point boxes at 8.333 ms a byte: the broadcast,
// the settle time and the fixed second, then per box the read frame, its reply and the
// fixed 100 ms.
double PassFloorMs(int n) {
    const double byteMs = zt::sim::kByteTimeUs / 1000.0;
    return 6 * byteMs + zt::SettleTime(10) + 1000 +
           n * ((6 + zt::DataReplySize(10)) * byteMs + 100);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    zt::sim::BoxLine line;
    for (int jh = 0; jh < kBoxes; ++jh)
        line.AddBox(jh, zt::sim::BoxState::Unbalanced);
    zt::AppContext ctx;
    ctx.DataFolder = dir.filePath(QStringLiteral("data"));
    zt::SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    auto clock = zt::MakeRealClock();
    BenchDialogs dialogs;
    dialogs.file = dir.filePath(QStringLiteral("bench.TST"));
    zt::MainServices services{settings,
                              *clock,
                              nullptr,
                              &dialogs,
                              false,
                              [&line](zt::Clock& lineClock) -> std::unique_ptr<zt::Transport> {
                                  return std::make_unique<zt::SimulatedTransport>(line, lineClock);
                              }};
    zt::MainWindow window(ctx, std::move(services));
    window.resize(1040, 750);
    window.show();
    window.Startup();
    window.OnActivate();
    while (window.Line().Busy())
        QTest::qWait(5);
    if (ctx.WorkingBoxCount != kBoxes) {
        std::fprintf(stderr, "window_latency_bench: %d boxes found, not %d\n", ctx.WorkingBoxCount,
                     kBoxes);
        return 1;
    }
    const Latency balance = Measure(window, [&] { window.BalanceCommand(); });
    window.NewFileCommand();
    while (window.Line().Busy())
        QTest::qWait(5);
    const Latency pass = Measure(window, [&] { window.Sampling()->SampleButton()->click(); });
    if (ctx.SampleCount != 1) {
        std::fprintf(stderr, "window_latency_bench: the pass was not stored\n");
        return 1;
    }
    std::printf(
        "window latency during a 16-box pass: p99 %.1f ms, max %.1f ms, pass %.1f ms, "
        "floor %.1f ms\n",
        pass.p99, pass.max, pass.wallMs, PassFloorMs(kBoxes));
    std::printf("window latency during a 16-box balance: p99 %.1f ms, max %.1f ms\n", balance.p99,
                balance.max);
    window.Line().Shutdown();
    zt::TestDocument::ReleaseWriterLock();
    return 0;
}
