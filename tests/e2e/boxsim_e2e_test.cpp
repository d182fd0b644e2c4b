// zt4610-boxsim as a program: its device, its link, its options, how it stops.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "boxsim_process.h"

namespace zt {
namespace {

TEST(BoxSimE2E, StopsCleanlyAndRemovesItsLink) {
    EnsureCoreApplication();
    QTemporaryDir dir;
    // The signal's number goes into the link's name, so the two rounds cannot meet each other's
    // link in the shared directory.
    for (const int signal : {SIGTERM, SIGINT}) {
        const QString link = dir.filePath(QStringLiteral("line%1").arg(signal));
        BoxSimProcess sim;
        ASSERT_TRUE(sim.Start({"--box", "0", "--link", link}));
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.Device());
        // Zero also rules out the -1 that Stop returns after having to kill the process.
        EXPECT_EQ(sim.Stop(signal), 0) << signal;
        // Asks for the link itself, since exists() would also be false for a link left behind
        // whose target is gone.
        EXPECT_FALSE(QFileInfo(link).isSymLink()) << signal;
    }
}

// A refusal is exit code 2 with a reason on stderr. Stdout must stay empty, because Start takes
// its first line as the device.
TEST(BoxSimE2E, RefusesOptionsThatMakeNoSense) {
    EnsureCoreApplication();
    const QStringList cases[] = {
        {"--box", "16"},        {"--box", "3:asleep"},    {"--readings", "2:1,2,3"},
        {"--overflow", "1:11"}, {"--fault", "0:explode"}, {"--noise", "2"},
    };
    for (const QStringList& args : cases) {
        QProcess p;
        p.start(QStringLiteral(ZT_BOXSIM_PATH), args);
        ASSERT_TRUE(p.waitForFinished(10'000));
        EXPECT_EQ(p.exitCode(), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
    }
}

}  // namespace
}  // namespace zt
