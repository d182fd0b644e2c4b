// A disk that fills up under the operations: every operation that reports success has
// its data on disk, the one that fails leaves the files as they were, nothing stored
// before is lost, and once there is room again the work goes on to the same end.

#include <gtest/gtest.h>

#include <QDir>
#include <iostream>

#include "crash_fixture.h"
#include "crash_script.h"

namespace zt::reliability {
namespace {

QStringList Words(std::initializer_list<const char*> words) {
    QStringList out;
    for (const char* w : words)
        out << QString::fromLatin1(w);
    return out;
}

// The child reported `done` words and stopped at a failure (or finished): the files hold
// exactly the state after those words, and the rest of the script, given room, ends where
// an uninterrupted run ends.
void ExpectCleanFailure(ScriptRun& run, const ChildEnd& end, const QString& folder) {
    ASSERT_TRUE(end.exited) << end.Describe().toStdString();
    bool failed = false;
    const int done = WordsDone(end, &failed);
    ASSERT_EQ(failed, end.code == 1) << end.Describe().toStdString();
    QString why;
    const std::optional<FileState> left = ReadState(folder, why);
    ASSERT_TRUE(left) << why.toStdString();
    ASSERT_TRUE(*left == run.States()[static_cast<size_t>(done)])
        << "after " << done << " reported words the files hold " << run.IndexOf(*left, 0);
    if (folder != run.Folder()) {
        ASSERT_TRUE(QFile::remove(TestFilePath(run.Folder())));
        ASSERT_TRUE(QFile::remove(ConfigPath(run.Folder())));
        ASSERT_TRUE(QFile::copy(TestFilePath(folder), TestFilePath(run.Folder())));
        ASSERT_TRUE(QFile::copy(ConfigPath(folder), ConfigPath(run.Folder())));
    }
    const ChildEnd rest = run.Run(done, run.Size());
    ASSERT_TRUE(rest.exited && rest.code == 0) << rest.Describe().toStdString();
    const std::optional<FileState> finished = ReadState(run.Folder(), why);
    ASSERT_TRUE(finished) << why.toStdString();
    EXPECT_TRUE(*finished == run.States().back());
}

TEST(FullDisk, FillingAtEveryFileCallFailsCleanly) {
    ScriptRun run(Words({"a", "a", "d2", "c", "h", "d1", "a", "c"}));
    ASSERT_TRUE(run.Ready());
    ASSERT_EQ(run.States().size(), static_cast<size_t>(run.Size() + 1));
    const int points = run.CountFaultPoints();
    ASSERT_GT(points, run.Size());
    int failures = 0;
    for (int k = 1; k <= points; ++k) {
        SCOPED_TRACE(testing::Message() << "disk full from file call " << k);
        ASSERT_TRUE(run.Reset());
        const ChildEnd end = run.RunWithFault("no-space", k);
        failures += end.code == 1;
        ExpectCleanFailure(run, end, run.Folder());
    }
    EXPECT_GT(failures, 0);
    std::cout << "no-space: " << points << " points, " << failures << " failed operations\n";
}

// ulimit -f: no file may grow past the limit.
TEST(FullDisk, FileSizeLimitStopsEachKindOfWrite) {
    struct Case {
        const char* name;
        QStringList words;
        int limit;
        int done;  // words that still fit
    };
    // The start test file is 11980 bytes (three boxes, three passes of 825 bytes), the
    // configuration file a little over 50 000.
    const Case cases[] = {
        {"appends until the third no longer fits", Words({"a", "a", "a", "a"}), 13980, 2},
        {"configuration save", Words({"c", "a"}), 40000, 0},
        {"delete rebuilds a file too big", Words({"d2", "a"}), 8000, 0},
        {"header rewrite copies a file too big", Words({"h", "a"}), 8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptRun run(c.words);
        ASSERT_TRUE(run.Ready());
        ASSERT_EQ(run.States().size(), static_cast<size_t>(run.Size() + 1));
        ASSERT_TRUE(run.Reset());
        const ChildEnd end =
            run.Run(0, run.Size(), {QStringLiteral("ZT_FSIZE_LIMIT=%1").arg(c.limit)});
        EXPECT_EQ(WordsDone(end), c.done) << end.Describe().toStdString();
        ExpectCleanFailure(run, end, run.Folder());
    }
}

// A real file system that runs full: a small tmpfs in a mount namespace of the child's
// own. Skipped where mount namespaces are not allowed.
TEST(FullDisk, SmallMemoryDiskRunsFull) {
    QStringList words;
    for (int i = 0; i < 40; ++i)
        words << QStringLiteral("a");
    words << Words({"c", "d1", "h", "a"});
    ScriptRun run(words);
    ASSERT_TRUE(run.Ready());
    const QString mount = QDir(run.Folder()).filePath(QStringLiteral("../disk"));
    const QString after = QDir(run.Folder()).filePath(QStringLiteral("../after"));
    ASSERT_TRUE(QDir().mkpath(mount) && QDir().mkpath(after));
    // Room for the start files and a few pages more.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=80k zt-full \"$1\" || exit 77\n"
        "cp \"$2\"/* \"$1\"/ && \"$4\" \"$1\" 0 \"$5\" \"${@:6}\"; rc=$?\n"
        "cp \"$1\"/* \"$3\"/; exit $rc\n");
    QStringList args{QStringLiteral("--mount"),
                     QStringLiteral("--propagation"),
                     QStringLiteral("private"),
                     QStringLiteral("bash"),
                     QStringLiteral("-c"),
                     script,
                     QStringLiteral("bash"),
                     mount,
                     run.Folder(),
                     after,
                     QStringLiteral(ZT_CRASH_CHILD),
                     QString::number(run.Size())};
    args << words;
    const ChildEnd end =
        RunChild(QStringLiteral("/usr/bin/unshare"), args, {QStringLiteral("ZT_KEEP_GOING=1")});
    // The child reports every word it runs; no report at all means it never ran.
    if (!end.exited || end.code == 77 || end.output.isEmpty())
        GTEST_SKIP() << "no mount namespace here: " << end.Describe().toStdString();

    // Once full, everything fails; what was reported done is all there.
    const QStringList lines = end.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), run.Size()) << end.Describe().toStdString();
    const int done = WordsDone(end);
    EXPECT_GT(done, 0);
    EXPECT_LT(done, 40);
    EXPECT_EQ(lines.count(QStringLiteral("failed")), run.Size() - done);
    ASSERT_EQ(run.States().size(), static_cast<size_t>(run.Size() + 1));
    ChildEnd stopped = end;
    stopped.output = QStringList(lines.mid(0, done + 1)).join(QLatin1Char('\n'));
    stopped.code = 1;
    ExpectCleanFailure(run, stopped, after);
    std::cout << "tmpfs of 80 KiB: " << done << " appends fit\n";
}

}  // namespace
}  // namespace zt::reliability
