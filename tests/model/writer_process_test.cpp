// Writers in other processes: one lock per test file whichever process comes first, a
// lock left by a killed holder taken over, and a file size limit that ends in a reported
// write error instead of a silent death by SIGXFSZ.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include "model/file_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_document.h"
#include "model/test_file.h"
#include "model/test_file_lock.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::SetUpTest;

// A forked child that runs `work`, and the parent's end of a pipe from it. The child
// reports with one byte and leaves with _exit, so no test machinery runs twice.
class Child {
  public:
    explicit Child(const std::function<int(int reportFd)>& work) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            ::alarm(20);  // a child that hangs dies instead of holding the test
            ::_exit(work(fds[1]));
        }
        ::close(fds[1]);
        report_ = fds[0];
    }
    ~Child() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            (void)Wait();
        }
        if (report_ >= 0) ::close(report_);
    }
    // The child's report byte; -1 when it ended without one.
    int Read() const {
        char c = 0;
        return ::read(report_, &c, 1) == 1 ? static_cast<unsigned char>(c) : -1;
    }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }
    void Kill() { ::kill(pid_, SIGKILL); }
    [[nodiscard]] pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int report_ = -1;
    bool ended_ = false;
};

void Report(int fd, int value) {
    const char c = static_cast<char>(value);
    (void)!::write(fd, &c, 1);
}

class WriterProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.filePath("run.TST");
        SetUpTest(ctx, {0, 4, 15});
        ASSERT_TRUE(CreateTestHeader(ctx, path));
    }
    QTemporaryDir dir;
    AppContext ctx;
    QString path;
};

// A child that takes the lock of path and holds it until Release() (or its death).
class LockHolder {
  public:
    explicit LockHolder(const QString& path) {
        if (::pipe(hold_) != 0) return;
        child_ = std::make_unique<Child>([&](int reportFd) {
            ::close(hold_[1]);
            const auto lock = TestFileLock::Take(path, nullptr);
            Report(reportFd, lock ? 1 : 0);
            char c;
            (void)!::read(hold_[0], &c, 1);
            return 0;
        });
        ::close(hold_[0]);
        took_ = child_->Read() == 1;
    }
    ~LockHolder() { Release(); }
    void Release() {
        if (hold_[1] < 0) return;
        ::close(hold_[1]);
        hold_[1] = -1;
        child_->Wait();
    }
    void Kill() {
        child_->Kill();
        Release();
    }
    [[nodiscard]] bool took() const { return took_; }
    [[nodiscard]] pid_t pid() const { return child_->pid(); }

  private:
    int hold_[2] = {-1, -1};
    std::unique_ptr<Child> child_;
    bool took_ = false;
};

TEST_F(WriterProcess, TheSecondWriterIsRefusedWhicheverComesFirst) {
    // This process first: the child is refused and names us.
    {
        TestFileLockRefusal refusal;
        const auto mine = TestFileLock::Take(path, &refusal);
        ASSERT_TRUE(mine);
        const pid_t me = ::getpid();
        Child child([&](int fd) {
            TestFileLockRefusal r;
            const auto theirs = TestFileLock::Take(path, &r);
            Report(fd, !theirs && r.why == TestFileLockRefusal::Why::Held && r.holderPid == me);
            return 0;
        });
        EXPECT_EQ(child.Read(), 1);
        child.Wait();
    }
    // The child first: we are refused with its program and process id, also through a
    // symlink to the file; once it ends, the lock is ours.
    LockHolder child(path);
    ASSERT_TRUE(child.took());
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.TST")));
    for (const QString& p : {path, dir.filePath("link.TST")}) {
        TestFileLockRefusal refusal;
        EXPECT_FALSE(TestFileLock::Take(p, &refusal));
        EXPECT_EQ(refusal.why, TestFileLockRefusal::Why::Held);
        EXPECT_EQ(refusal.holderPid, child.pid());
        const QString text = TestFileLockRefusalText(refusal);
        EXPECT_TRUE(text.contains(QString::number(child.pid()))) << text.toStdString();
        EXPECT_FALSE(refusal.holderProgram.isEmpty());
        EXPECT_TRUE(text.contains(refusal.holderProgram));
    }
    child.Release();
    EXPECT_TRUE(TestFileLock::Take(path, nullptr));
}

// The document's writes while another process records into the file: each is refused
// with that process's program and id, and leaves the file and the count as they were.
TEST_F(WriterProcess, TheDocumentWritesNothingWhileAnotherProcessHoldsTheFile) {
    FillPass(ctx, 1, QStringLiteral("before"));
    ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
    ctx.TestFileName = path;
    const QByteArray before = FileBytes(path);
    LockHolder child(path);
    ASSERT_TRUE(child.took());

    struct Write {
        const char* name;
        std::function<std::optional<TestFileLockRefusal>(AppContext&)> write;
    };
    const Write writes[] = {
        {"header", [](AppContext& c) { return c.WriteHeader(c).heldBy; }},
        {"append", [](AppContext& c) { return c.AppendPass(c, c.SampleBlocks).heldBy; }},
        {"delete", [](AppContext& c) { return c.DeleteStored(c, 1).heldBy; }},
        {"remove", [](AppContext& c) { return TestDocument::RemoveFile(c.TestFileName).heldBy; }},
    };
    for (const Write& w : writes) {
        AppContext doc = ctx;
        const std::optional<TestFileLockRefusal> heldBy = w.write(doc);
        ASSERT_TRUE(heldBy) << w.name;
        EXPECT_EQ(heldBy->holderPid, child.pid()) << w.name;
        EXPECT_FALSE(heldBy->holderProgram.isEmpty()) << w.name;
        const QString text = TestFileLockRefusalText(*heldBy);
        EXPECT_TRUE(text.contains(QString::number(child.pid())) &&
                    text.contains(heldBy->holderProgram))
            << w.name << ": " << text.toStdString();
        EXPECT_EQ(doc.SampleCount, 1) << w.name;
        EXPECT_EQ(FileBytes(path), before) << w.name;
    }

    // Once the holder ends, the file is the document's to write.
    child.Release();
    const DocumentWrite<AppendStatus> appended = ctx.AppendPass(ctx, ctx.SampleBlocks);
    EXPECT_FALSE(appended.heldBy);
    EXPECT_EQ(appended.status, AppendStatus::Ok);
    EXPECT_EQ(ReadSampleCount(path), 2);
    TestDocument::ReleaseWriterLock();
}

TEST_F(WriterProcess, ALockLeftByAKilledHolderIsTakenOver) {
    LockHolder child(path);
    ASSERT_TRUE(child.took());
    child.Kill();
    ASSERT_TRUE(QFile::exists(TestFileLockPath(path)));  // left behind by the crash
    const auto lock = TestFileLock::Take(path, nullptr);
    EXPECT_TRUE(lock);
}

// The child appends under a 5000-byte limit on file size, which the 3-box file already
// passes: the write must fail with EFBIG and leave the file as it was.
int AppendPastTheLimit(AppContext ctx, const QString& path, bool ignoreSignal) {
    if (ignoreSignal)
        IgnoreFileSizeSignal();
    else
        ::signal(SIGXFSZ, SIG_DFL);  // as a process starts, whatever our runner ignores
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 5000;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 100;
    FillPass(ctx, 1, QStringLiteral("limit"));
    FileFault fault;
    if (AppendSample(ctx, path, &fault) != AppendStatus::WriteFailed) return 101;
    if (!FileFaultText(fault).contains(SystemErrorText(EFBIG))) return 102;
    return fault.error == EFBIG ? 0 : 103;
}

TEST_F(WriterProcess, AFileSizeLimitIsAReportedWriteError) {
    const QByteArray before = FileBytes(path);
    {
        // Without the program's start-up call the limit kills the writer without a word.
        Child child([&](int) { return AppendPastTheLimit(ctx, path, false); });
        const int status = child.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    }
    Child child([&](int) { return AppendPastTheLimit(ctx, path, true); });
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileBytes(path), before);
}

}  // namespace
}  // namespace zt
