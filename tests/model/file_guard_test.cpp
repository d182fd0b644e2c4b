// What the model does with paths that are not its test files: someone else's text, a
// damaged test file, a folder, a FIFO, devices, a kernel file, links to a real test file.
// Nothing may hang, nothing that is not ours may change, and every refusal says what the
// path is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <random>

#include "model/config_file.h"
#include "model/internal/test_file_write.h"
#include "model/own_test_file.h"
#include "model/settings_store.h"
#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::PutI16;
using testing::SetUpTest;
using testing::WriteBytes;

// A FIFO's open() waits for a writer forever: a case that hangs ends the test binary
// (SIGALRM) instead of the whole run.
class HangBound {
  public:
    HangBound() { ::alarm(20); }
    ~HangBound() { ::alarm(0); }
};

struct Target {
    const char* name;
    QString path;
    TestFileClass kind;
    ReplaceRule rule;
    PathKind pathKind;  // as ProbePath sees it
};

class FileGuard : public ::testing::Test {
  protected:
    void SetUp() override {
        own = dir.filePath("own.TST");
        SetUpTest(ctx, {0, 4, 15});
        ASSERT_TRUE(CreateTestHeader(ctx, own));
        for (int k = 1; k <= 3; ++k) {
            FillPass(ctx, k, QStringLiteral("加载-%1").arg(k));
            ASSERT_EQ(AppendSample(ctx, own), AppendStatus::Ok);
        }
        ownBytes = FileBytes(own);

        ASSERT_TRUE(WriteBytes(Path("thesis.txt"), "Chapter 1. Strain gauges\n"));
        QByteArray random(100 * 1024, '\0');
        std::mt19937 gen(16);
        for (char& c : random)
            c = static_cast<char>(gen());
        ASSERT_TRUE(WriteBytes(Path("random.bin"), random));
        QByteArray damaged = ownBytes;
        PutI16(damaged, 67, -3);
        ASSERT_TRUE(WriteBytes(Path("damaged.TST"), damaged));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.TST"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.TST")).constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(own, Path("symlink.TST")));
        ASSERT_EQ(::link(QFile::encodeName(own).constData(),
                         QFile::encodeName(Path("hardlink.TST")).constData()),
                  0);
        ASSERT_TRUE(WriteBytes(Path("empty.TST"), QByteArray()));
        AppContext fresh;
        SetUpTest(fresh, {2});
        ASSERT_TRUE(CreateTestHeader(fresh, Path("header-only.TST")));
    }

    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    std::vector<Target> Targets() const {
        using C = TestFileClass;
        using R = ReplaceRule;
        using K = PathKind;
        return {
            {"foreign text", Path("thesis.txt"), C::Foreign, R::AskFirst, K::Regular},
            {"random binary", Path("random.bin"), C::Foreign, R::AskFirst, K::Regular},
            {"damaged count", Path("damaged.TST"), C::OwnDamaged, R::AskFirst, K::Regular},
            {"directory", Path("folder.TST"), C::NotRegular, R::Refuse, K::Directory},
            {"FIFO", Path("fifo.TST"), C::NotRegular, R::Refuse, K::Fifo},
            {"/dev/null", "/dev/null", C::NotRegular, R::Refuse, K::CharDevice},
            {"/dev/zero", "/dev/zero", C::NotRegular, R::Refuse, K::CharDevice},
            {"/proc/self/mem", "/proc/self/mem", C::NotRegular, R::Refuse, K::SystemFile},
            {"symlink to a test file", Path("symlink.TST"), C::Own, R::AskFirst, K::Regular},
            {"hard link", Path("hardlink.TST"), C::Own, R::AskFirst, K::Regular},
            {"header only", Path("header-only.TST"), C::Own, R::Free, K::Regular},
            {"empty", Path("empty.TST"), C::Empty, R::Free, K::Regular},
            {"absent", Path("none.TST"), C::Absent, R::Free, K::Absent},
        };
    }

    // What can be compared before and after: the bytes of a regular file, the kind of
    // anything else.
    QByteArray Snapshot(const Target& t) const {
        if (t.pathKind != PathKind::Regular) return QByteArray::number(int(ProbePath(t.path).kind));
        return FileBytes(t.path);
    }

    QTemporaryDir dir;
    AppContext ctx;
    QString own;
    QByteArray ownBytes;
};

TEST_F(FileGuard, EachKindOfPathIsClassifiedWithoutHanging) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        HangBound bound;
        EXPECT_EQ(ProbePath(t.path).kind, t.pathKind);
        const TestFileVerdict v = ClassifyTestFile(t.path);
        EXPECT_EQ(v.kind, t.kind);
        EXPECT_EQ(ReplaceRuleFor(v), t.rule);
        EXPECT_EQ(IsOwnTestFile(t.path), t.kind == TestFileClass::Own);
        if (t.kind == TestFileClass::Own && t.rule == ReplaceRule::AskFirst) {
            EXPECT_EQ(v.sampleCount, 3);
        }
        const QString text = TestFileVerdictText(t.path, v);
        EXPECT_EQ(text.isEmpty(), t.rule == ReplaceRule::Free && t.kind != TestFileClass::Own);
        // A device or a kernel file is never "empty": the message names what it is.
        if (t.kind == TestFileClass::NotRegular) {
            EXPECT_TRUE(text.contains(PathKindText(t.pathKind))) << text.toStdString();
            EXPECT_TRUE(text.contains(t.path));
            EXPECT_FALSE(FileHasData(t.path));
        }
    }
}

TEST_F(FileGuard, ReadersAndWritersRefuseWhatIsNotARegularFileAndChangeNothing) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        HangBound bound;
        const QByteArray before = Snapshot(t);
        const bool special = t.pathKind != PathKind::Regular && t.pathKind != PathKind::Absent;

        AppContext reader;
        FileFault fault;
        const TestFileStatus read = ReadTestHeader(reader, t.path, &fault);
        EXPECT_EQ(read == TestFileStatus::Ok, t.kind == TestFileClass::Own);
        if (special) {
            EXPECT_EQ(read, TestFileStatus::ReadError);
            EXPECT_EQ(fault.kind, t.pathKind);
        }

        AppContext writer = ctx;
        FileFault appendFault;
        if (t.kind != TestFileClass::Own) {
            EXPECT_EQ(AppendSample(writer, t.path, &appendFault), AppendStatus::WriteFailed);
        }
        if (special) {
            FileFault headerFault;
            EXPECT_FALSE(CreateTestHeader(ctx, t.path, &headerFault));
            EXPECT_FALSE(FileFaultText(headerFault).isEmpty());
            AppContext config;
            ConfigFileFacts facts;
            EXPECT_EQ(LoadConfig(config, t.path, &facts), ConfigStatus::NotReadable);
            EXPECT_EQ(facts.fault.kind, t.pathKind);
            FileFault saveFault;
            EXPECT_FALSE(SaveConfig(ctx, t.path, &saveFault));
            EXPECT_EQ(saveFault.kind, t.pathKind);
            {
                SettingsStore store(t.path);
                EXPECT_EQ(store.Refusal().kind, t.pathKind);
                EXPECT_EQ(store.ComPort(), 1);
                store.AddRecent(own);
                (void)store.Sync();
            }
        }
        EXPECT_EQ(Snapshot(t), before);
    }
    EXPECT_EQ(FileBytes(own), ownBytes);
}

// A second writer that appends from its own count would overwrite the first one's
// samples; the count on file tells it that the file is not the one it knows.
TEST_F(FileGuard, AppendRefusesAFileWhoseCountMovedOn) {
    AppContext late = ctx;
    late.SampleCount = 2;
    FileFault fault;
    EXPECT_EQ(AppendSample(late, own, &fault), AppendStatus::WriteFailed);
    EXPECT_TRUE(FileFaultText(fault).contains(own));
    EXPECT_EQ(FileBytes(own), ownBytes);
    EXPECT_EQ(AppendSample(ctx, own), AppendStatus::Ok);
}

}  // namespace
}  // namespace zt
