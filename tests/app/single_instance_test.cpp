// A later start hands its file to the running program over the user's local socket; the
// command line gives that file as an absolute path.

#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>

#include "app/command_line.h"

namespace zt {
namespace {

class HandOver : public ::testing::Test {
  protected:
    // The later start runs on a thread of its own: it waits for the answer of the
    // server, which answers from this thread's event loop.
    bool Hand(const QString& path, int timeoutMs = 3000) {
        auto later = std::async(std::launch::async, [this, path, timeoutMs] {
            return HandToRunningInstance(name, path, timeoutMs);
        });
        while (later.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return later.get();
    }

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("zt4610.socket"));
};

TEST_F(HandOver, TheRunningProgramGetsThePathAsItWasGiven) {
    InstanceServer server;
    ASSERT_TRUE(server.Listen(name));
    QSignalSpy handed(&server, &InstanceServer::HandedOver);
    const QString paths[] = {
        QStringLiteral("/home/lab/试验 1/桥梁%20.TST"),
        QStringLiteral("/tmp/two\nlines.TST"),  // a line break must not end the request
        QString(),                              // no file: the window only comes to the front
    };
    for (const QString& path : paths) {
        handed.clear();
        EXPECT_TRUE(Hand(path)) << path.toStdString();
        if (handed.isEmpty()) {
            ASSERT_TRUE(handed.wait(2000));
        }
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed.at(0).at(0).toString(), path);
    }
}

TEST_F(HandOver, OnlyTheUserCanReachTheSocket) {
    InstanceServer server;
    ASSERT_TRUE(server.Listen(name));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

TEST_F(HandOver, ASocketLeftByACrashDoesNotKeepTheNextProgramFromListening) {
    {
        InstanceServer dead;
        ASSERT_TRUE(dead.Listen(name));
    }
    QFile stale(name);  // what a killed program leaves: a file no one listens on
    if (!stale.exists()) {
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    InstanceServer server;
    ASSERT_TRUE(server.Listen(name));
    EXPECT_TRUE(Hand(QStringLiteral("/x.TST")));
}

TEST_F(HandOver, WithoutARunningProgramTheLaterStartGivesUpInTime) {
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(Hand(QStringLiteral("/x.TST"), 300));
    EXPECT_LT(t.elapsed(), 2000);
}

TEST(FileArgument, IsAbsoluteOrEmpty) {
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        QString file;
    } cases[] = {
        {{QStringLiteral("zt4610")}, QString()},
        {{QStringLiteral("zt4610"), QStringLiteral("a.TST")}, here + QStringLiteral("/a.TST")},
        {{QStringLiteral("zt4610"), QStringLiteral("/data/试验.TST")},
         QStringLiteral("/data/试验.TST")},
        {{QStringLiteral("zt4610"), QStringLiteral("--"), QStringLiteral("-a.TST")},
         here + QStringLiteral("/-a.TST")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileArgument(c.arguments), c.file) << c.arguments.join(u' ').toStdString();
}

}  // namespace
}  // namespace zt
