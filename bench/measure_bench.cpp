// Times one sample pass over a pseudo-terminal served by zt4610-boxsim, paced at
// 1200 bit/s, with 1, 4 and 16 ten-point boxes, against the floor the protocol itself
// imposes (the target is at most 1.03 times the floor), and the CPU time this process
// used during the 16-box pass (the target is under 5 % of the wall time).
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/single_sampling.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/test_file.h"
#include "pass_floor.h"
#include "sim/recording_panel.h"

namespace {

// An odd count, so that after sorting, runs[kRuns / 2] is a true median: index 1 of 3.
constexpr int kRuns = 3;
using bench::FloorMs;
using bench::kByteMs;
using bench::Us;

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
    bool clean = false;
};

// Runs one whole pass and reads both clocks on either side of it. The CPU clock counts this
// process alone; the simulator is a separate process, so its work stays out of cpuMs.
Timing TimePass(zt::BoxSession& s) {
    const int64_t wall0 = Us(CLOCK_MONOTONIC);
    const int64_t cpu0 = Us(CLOCK_PROCESS_CPUTIME_ID);
    const zt::SinglePassResult r = zt::SinglePass(s, QStringLiteral("bench"));
    Timing t;
    t.wallMs = (Us(CLOCK_MONOTONIC) - wall0) / 1000.0;
    t.cpuMs = (Us(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1000.0;
    // A pass counts only if it was stored and every box's error code is zero.
    t.clean = r.stored && std::all_of(r.BoxCommError.begin(), r.BoxCommError.end(),
                                      [](int16_t e) { return e == 0; });
    return t;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QProcess sim;
    sim.setProgram(QStringLiteral(ZT_BOXSIM_PATH));
    QStringList args{"--pace"};
    // All sixteen boxes are simulated from the start; UseBoxes later narrows which of them a pass
    // works with, so one simulator serves all three sizes.
    for (int jh = 0; jh < zt::kBoxCount; ++jh)
        args << "--box" << QString::number(jh);
    sim.setArguments(args);
    sim.start();
    // The simulator prints its device name as its first line, so there must be output to read
    // before readLine is called.
    if (!sim.waitForStarted() || !sim.waitForReadyRead()) {
        std::fprintf(stderr, "measure_bench: zt4610-boxsim did not start\n");
        return 1;
    }
    // Trimming drops the line end, which would otherwise become part of the device name.
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QTemporaryDir dir;
    zt::AppContext ctx;
    ctx.DataFolder = dir.path();
    auto transport = zt::SerialTransport::ForDevice(device);
    const auto clock = zt::MakeRealClock();
    zt::SerialLink link(*transport, *clock, ctx);
    zt::RecordingPanel panel;
    if (!OpenLink(link, panel)) {
        std::fprintf(stderr, "measure_bench: %s\n", qPrintable(transport->ErrorText()));
        return 1;
    }
    zt::BoxSession session{ctx, link, *clock, panel, panel};
    int status = 0;
    std::printf("one sample pass, ten points per box, stored (median of %d):\n", kRuns);
    for (const int boxes : {1, 4, 16}) {
        // The box table, file name, state and zero sample count are set before WriteHeader, which
        // takes them from ctx. Each size gets its own file, such as bench4.TST.
        bench::UseBoxes(ctx, boxes);
        ctx.DefinedFile = ctx.TestFileName = dir.filePath(QStringLiteral("bench%1.TST").arg(boxes));
        ctx.AppState = zt::AppStateCode::Recording;
        ctx.SampleCount = 0;
        (void)ctx.WriteHeader(ctx);
        std::vector<Timing> runs;
        for (int i = 0; i < kRuns; ++i)
            runs.push_back(TimePass(session));
        // Sorting whole records keeps the CPU time and clean flag with the wall time of the same
        // run.
        std::sort(runs.begin(), runs.end(),
                  [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
        const Timing& t = runs[kRuns / 2];
        const double floor = FloorMs(boxes);
        // A pseudo-terminal takes the PC's broadcast at once; only the simulator paces it.
        const double unsentFloor = floor - 6 * kByteMs;
        // The broadcast is 6 bytes of 8.33 ms, so the second ratio divides by a floor 50 ms lower.
        std::printf(
            "  %2d boxes: %8.1f ms, floor %8.1f ms, ratio %.3f (%.4f without the broadcast's "
            "own bytes), cpu %.1f ms = %.2f %% of wall%s\n",
            boxes, t.wallMs, floor, t.wallMs / floor, t.wallMs / unsentFloor, t.cpuMs,
            100 * t.cpuMs / t.wallMs, t.clean ? "" : "  (a transfer failed!)");
        // A failed transfer does not stop the benchmark: the remaining sizes are still timed, and
        // the exit status becomes 1.
        if (!t.clean) status = 1;
    }
    // The link is closed while the simulator still holds the other end of the pseudo-terminal.
    link.CloseLink();
    sim.terminate();
    sim.waitForFinished();
    return status;
}
