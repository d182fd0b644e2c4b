#pragma once
// One writer per test file. Whoever records into a test file (the desktop's TestDocument,
// `zt4610-tool record`) holds a TestFileLock for as long as it may write; a second writer
// is refused and told who holds the file.
//
// The lock is a QLockFile beside the test file (".NAME.lock"), not flock() on the file
// itself: the header rewrite and the delete replace the file by a rename, so a lock on
// the old file would be left behind on a file that is gone while the new one stood
// unlocked. The lock file also carries the holder's program and process id for the
// message, and one the holder left behind in a crash (its process is gone) is taken over.
// Symlinks are resolved first, so a link to the file finds the same lock.

#include <QString>
#include <memory>

class QLockFile;

namespace zt {

struct TestFileLockRefusal {
    enum class Why {
        None,
        Held,          // another live process holds it: holderPid, holderProgram
        CannotCreate,  // the folder does not take the lock file: error (errno)
    };
    Why why = Why::None;
    QString testFile;
    QString lockFile;
    qint64 holderPid = 0;
    QString holderProgram;
    QString holderHost;
    int error = 0;
};

class TestFileLock {
  public:
    ~TestFileLock();
    TestFileLock(const TestFileLock&) = delete;
    TestFileLock& operator=(const TestFileLock&) = delete;

    // Takes the lock of the test file at path without waiting; nothing and the refusal
    // filled when another process holds it or it cannot be made.
    [[nodiscard]] static std::unique_ptr<TestFileLock> Take(const QString& path,
                                                            TestFileLockRefusal* refusal);

    [[nodiscard]] const QString& LockFilePath() const { return lockPath_; }

  private:
    TestFileLock(std::unique_ptr<QLockFile> lock, QString lockPath);

    std::unique_ptr<QLockFile> lock_;
    QString lockPath_;
};

// Where the lock of the test file at path lives: its folder (symlinks resolved) +
// "/." + its name + ".lock".
[[nodiscard]] QString TestFileLockPath(const QString& path);

// "测试文件 X 正在由另一个程序写入：zt4610-tool（进程号 1234）。" and the like.
[[nodiscard]] QString TestFileLockRefusalText(const TestFileLockRefusal& refusal);

}  // namespace zt
