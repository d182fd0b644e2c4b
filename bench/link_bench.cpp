// Times the link over a pseudo-terminal served by zt4610-boxsim, paced at 1200 bit/s:
// - a search of all sixteen addresses with two boxes answering: wall time and the CPU
//   time this process used while it waited (the target is under 2 % of the wall time);
// - reading one ten-point box: from the moment the simulator wrote the last byte of the
//   reply to ReceiveReply returning (the target is under 20 ms).
#include <time.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "measure/discovery.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "sim/recording_panel.h"

namespace {

int64_t Us(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// The moments (CLOCK_MONOTONIC, microseconds) at which the simulator finished sending a
// reply of this many bytes, from its log.
std::vector<int64_t> ReplyEnds(const QString& logPath, int bytes) {
    std::vector<int64_t> ends;
    QFile f(logPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return ends;
    const QByteArray tail = QByteArray(" sent ") + QByteArray::number(bytes) + " bytes";
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.contains(tail)) ends.push_back(line.left(line.indexOf(' ')).toLongLong());
    return ends;
}

void TimeSearch(zt::BoxSession& s) {
    const int64_t wall0 = Us(CLOCK_MONOTONIC);
    const int64_t cpu0 = Us(CLOCK_PROCESS_CPUTIME_ID);
    zt::StartupSearch(s);
    const double wall = (Us(CLOCK_MONOTONIC) - wall0) / 1e6;
    const double cpu = (Us(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1e6;
    std::printf("search of 16 addresses, 2 boxes answer (mask 0x%04x):\n", s.ctx.BoxMask);
    std::printf("  wall %.2f s, cpu %.3f s = %.2f %% of wall\n", wall, cpu, 100 * cpu / wall);
}

// The moments the reads of box 0 returned.
std::vector<int64_t> TimeReads(zt::SerialLink& link, zt::Clock& clock, int reads, int n) {
    std::vector<int64_t> returned;
    (void)zt::BuildBroadcast(link, zt::kMeasureCommand, 1, 10, 3);
    link.SendFrame(6);
    clock.Pause(zt::SettleTime(10));
    for (int i = 0; i < reads; ++i) {
        (void)zt::BuildClearedFrame(link, 0, zt::kReadCommand, 1, 10, 3);
        link.SendFrame(6);
        const int got = link.ReceiveReply(n, zt::kDataReplyTimeout);
        returned.push_back(Us(CLOCK_MONOTONIC));
        if (got != n) std::fprintf(stderr, "link_bench: read %d got %d bytes\n", i, got);
    }
    return returned;
}

int ReportReads(const std::vector<int64_t>& returned, const std::vector<int64_t>& sent, int n) {
    if (sent.size() < returned.size()) {
        std::fprintf(stderr, "link_bench: the simulator logged %zu replies\n", sent.size());
        return 1;
    }
    std::vector<double> ms;
    const size_t skip = sent.size() - returned.size();
    for (size_t i = 0; i < returned.size(); ++i)
        ms.push_back((returned[i] - sent[skip + i]) / 1000.0);
    std::sort(ms.begin(), ms.end());
    std::printf("read of one ten-point box (%d bytes, %zu reads), last byte out -> returned:\n", n,
                returned.size());
    std::printf("  median %.2f ms, max %.2f ms\n", ms[ms.size() / 2], ms.back());
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString log = dir.filePath("frames.log");
    QProcess sim;
    sim.setProgram(QStringLiteral(ZT_BOXSIM_PATH));
    sim.setArguments({"--pace", "--box", "0", "--box", "5:unbalanced", "--log", log});
    sim.start();
    if (!sim.waitForStarted() || !sim.waitForReadyRead()) {
        std::fprintf(stderr, "link_bench: zt4610-boxsim did not start\n");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

    zt::AppContext ctx;
    zt::SetDefaultParams(ctx.BoxTable);
    auto transport = zt::SerialTransport::ForDevice(device);
    const auto clock = zt::MakeRealClock();
    zt::SerialLink link(*transport, *clock, ctx);
    zt::RecordingPanel panel;
    if (!OpenLink(link, panel)) {
        std::fprintf(stderr, "link_bench: %s\n", qPrintable(transport->ErrorText()));
        return 1;
    }
    zt::BoxSession session{ctx, link, *clock, panel, panel};
    TimeSearch(session);
    const int n = zt::DataReplySize(10);
    const std::vector<int64_t> returned = TimeReads(link, *clock, 20, n);
    link.CloseLink();
    sim.terminate();
    sim.waitForFinished();
    return ReportReads(returned, ReplyEnds(log, n), n);
}
