// Times one 16-box sample pass over TCP on the loopback against zt4610-boxsim --tcp
// (paced at 1200 bit/s, as the line behind a serial device server is), against the floor
// the protocol imposes (the target is at most 1.03 times the floor), with the pass's
// events journalled; and the CPU time the journal's writes take, as a share of the wall
// time of the pass they describe (the target is under 1 %).
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/clock.h"
#include "link/journal.h"
#include "link/port_transport.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/single_sampling.h"
#include "model/test_file.h"
#include "pass_floor.h"
#include "sim/recording_panel.h"

namespace {

constexpr int kBoxes = 16;
constexpr int kRuns = 3;
// Journal writes are timed over many passes' worth of lines, so the figure is not lost
// in the clock's resolution.
constexpr int kJournalPasses = 1000;

struct Pass {
    double wallMs = 0;
    bool clean = false;
};

Pass TimePass(zt::BoxSession& s) {
    const int64_t wall0 = bench::Us(CLOCK_MONOTONIC);
    const zt::SinglePassResult r = zt::SinglePass(s, QStringLiteral("bench"));
    Pass p;
    p.wallMs = (bench::Us(CLOCK_MONOTONIC) - wall0) / 1000.0;
    p.clean = r.stored && std::all_of(r.BoxCommError.begin(), r.BoxCommError.end(),
                                      [](int16_t e) { return e == 0; });
    return p;
}

// CPU milliseconds for writing these lines once, averaged over kJournalPasses copies.
double JournalCpuMsPerPass(const QString& path, const QStringList& lines) {
    zt::Journal journal(path);
    const int64_t cpu0 = bench::Us(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < kJournalPasses; ++i)
        for (const QString& line : lines) {
            const zt::JournalLine l = zt::SplitJournalLine(line);
            journal.Write(l.event, l.details);
        }
    return (bench::Us(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1000.0 / kJournalPasses;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QProcess sim;
    sim.setProgram(QStringLiteral(ZT_BOXSIM_PATH));
    QStringList args{"--tcp", "0"};
    for (int jh = 0; jh < kBoxes; ++jh)
        args << "--box" << QString::number(jh);
    sim.setArguments(args);
    sim.start();
    if (!sim.waitForStarted() || !sim.waitForReadyRead()) {
        std::fprintf(stderr, "tcp_bench: zt4610-boxsim did not start\n");
        return 1;
    }
    const QString address = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QTemporaryDir dir;
    zt::AppContext ctx;
    ctx.DataFolder = dir.path();
    auto transport = zt::TransportForDevice(address);
    const auto clock = zt::MakeRealClock();
    zt::SerialLink link(*transport, *clock, ctx);
    zt::RecordingPanel panel;
    if (!OpenLink(link, panel)) {
        std::fprintf(stderr, "tcp_bench: %s\n", qPrintable(transport->ErrorText()));
        return 1;
    }
    bench::UseBoxes(ctx, kBoxes);
    ctx.DefinedFile = ctx.TestFileName = dir.filePath(QStringLiteral("bench.TST"));
    ctx.AppState = zt::AppStateCode::Recording;
    (void)ctx.WriteHeader(ctx);
    zt::Journal journal(zt::JournalPathFor(ctx.TestFileName));
    link.SetJournal(&journal);
    zt::BoxSession session{ctx, link, *clock, panel, panel, &journal};

    std::vector<Pass> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(TimePass(session));
    link.SetJournal(nullptr);
    std::sort(runs.begin(), runs.end(),
              [](const Pass& a, const Pass& b) { return a.wallMs < b.wallMs; });
    const Pass& t = runs[kRuns / 2];
    const double floor = bench::FloorMs(kBoxes);
    std::printf("one sample pass over TCP, %d ten-point boxes, journalled (median of %d):\n",
                kBoxes, kRuns);
    std::printf("  %2d boxes: %8.1f ms, floor %8.1f ms, ratio %.3f%s\n", kBoxes, t.wallMs, floor,
                t.wallMs / floor, t.clean ? "" : "  (a transfer failed!)");

    const QStringList lines = zt::ReadJournal(journal.Path());
    const auto perPass = lines.size() / kRuns;
    const double journalMs = JournalCpuMsPerPass(dir.filePath(QStringLiteral("timing.log")),
                                                 lines.mid(0, static_cast<qsizetype>(perPass)));
    std::printf("  journal: %lld lines per pass, cpu %.3f ms per pass = %.4f %% of the pass\n",
                static_cast<long long>(perPass), journalMs, 100 * journalMs / t.wallMs);
    link.CloseLink();
    sim.terminate();
    sim.waitForFinished();
    return t.clean ? 0 : 1;
}
