// zt4610-tool scan against a line served by zt4610-boxsim.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include "boxsim_process.h"

namespace zt {
namespace {

// The exit code stays -1 when the tool did not finish in time, which matches none of the codes the
// tests expect.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun Scan(const QStringList& args) {
    EnsureCoreApplication();
    QProcess p;
    p.start(QStringLiteral(ZT_TOOL_PATH), QStringList{"scan"} + args);
    ToolRun run;
    // Returning here destroys the QProcess, which kills a tool that is still running.
    if (!p.waitForFinished(120'000)) return run;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

// Serves addresses 0 to 14 and leaves 15 silent, so that each of the four states turns up in one
// scan.
TEST(ScanE2E, ListsEveryAddressAndTheMask) {
    QStringList options{"--require-remote"};
    for (int jh = 0; jh < 15; ++jh) {
        // Addresses count from 0 but are printed from 1: address 5 shows up as box 6 and address 9
        // as box 10.
        const char* state = jh == 5 ? ":unbalanced" : jh == 9 ? ":error" : "";
        options << "--box" << QString::number(jh) + state;
    }
    BoxSimProcess sim;
    ASSERT_TRUE(sim.Start(options));
    const ToolRun run = Scan({"--device", sim.Device()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One line for the port, sixteen for the addresses and one for the mask.
    ASSERT_EQ(lines.size(), 18) << run.out.toStdString();
    EXPECT_EQ(lines[0], "port: " + sim.Device());
    EXPECT_EQ(lines[1], "box  1: balanced");
    EXPECT_EQ(lines[6], "box  6: not balanced");
    EXPECT_EQ(lines[10], "box 10: error");
    EXPECT_EQ(lines[16], "box 16: absent");
    // Bit n stands for address n. Fifteen boxes served would give 0x7fff; the one in error,
    // address 9, loses its bit 0x0200, which leaves 0x7dff. The unbalanced box keeps its bit.
    EXPECT_EQ(lines[17], "box mask: 0x7dff");
    // Remote work before the queries, local work after them. The simulator may still be
    // taking the last bytes in when the tool has ended: its log is given a moment.
    QStringList log;
    // Polls for about two seconds at most and leaves early once the closing lines are there.
    // Running out of time is no failure by itself; the checks below decide.
    for (int i = 0; i < 200; ++i) {
        log = sim.LogLines();
        if (log.size() >= 6 && log.last() == QStringLiteral("local work") &&
            log.count(QStringLiteral("local work")) >= 3)
            break;
        QThread::msleep(10);
    }
    ASSERT_GE(log.size(), 6);
    EXPECT_EQ(log.first(), "remote work");
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"local work", "local work", "local work"}));
}

// Errors in the arguments and errors of the port end alike: exit code 2, the reason on stderr and
// nothing on stdout. /dev/null exists but is no terminal, so its text differs from that of a
// missing path.
TEST(ScanE2E, PortThatCannotBeOpenedOrBadArguments) {
    struct Case {
        QStringList args;
        const char* inError;
    };
    const Case cases[] = {
        {{"--device", "/nonexistent/zt4610-port"}, "No such file"},
        {{"--device", "/dev/null"}, "cannot open the port"},
        {{"--port", "0"}, "--port '0': port number not 1..32767"},
        {{"--port", "3", "--device", "/dev/null"}, "not both"},
        {{"--speed"}, "unknown option '--speed'"},
        {{"--device"}, "missing value after '--device'"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Scan(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.inError))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(ScanE2E, EachAddressIsPrintedAsSoonAsItAnswered) {
    // Box 1 answers at once; the fifteen silent addresses after it take many seconds.
    BoxSimProcess sim;
    ASSERT_TRUE(sim.Start({"--box", "0"}));
    EnsureCoreApplication();
    QProcess p;
    p.start(QStringLiteral(ZT_TOOL_PATH), {"scan", "--device", sim.Device()});
    QString out;
    // The 20 seconds hold for each wait, not for the whole loop. The loop also ends when the tool
    // exits, and the checks below then fail.
    while (!out.contains(QStringLiteral("box  1: ")) && p.waitForReadyRead(20'000))
        out += QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("box  1: balanced\n"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("box  2: "))) << out.toStdString();
    // A tool still at work shows that the line was written during the scan and not flushed at its
    // end.
    EXPECT_EQ(p.state(), QProcess::Running);
    // The rest of the scan is of no interest, and waiting for it would only cost time.
    p.kill();
    p.waitForFinished();
}

}  // namespace
}  // namespace zt
