#include "test_file_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>

#include "file_kind.h"

namespace zt {
namespace {

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// The holder's program as the system knows it, when its lock file did not name one (a
// process without an application name).
QString ProgramOfProcess(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

void FillHolder(const QLockFile& lock, TestFileLockRefusal& r) {
    r.why = TestFileLockRefusal::Why::Held;
    if (!lock.getLockInfo(&r.holderPid, &r.holderHost, &r.holderProgram)) return;
    if (r.holderProgram.isEmpty()) r.holderProgram = ProgramOfProcess(r.holderPid);
}

}  // namespace

QString TestFileLockPath(const QString& path) {
    // A symlink and the file it points to share one lock.
    const QFileInfo named(path);
    const QString canonical = named.canonicalFilePath();  // empty while the file is missing
    const QFileInfo info(canonical.isEmpty() ? named.absoluteFilePath() : canonical);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QStringLiteral("/.") +
           info.fileName() + QStringLiteral(".lock");
}

TestFileLock::TestFileLock(std::unique_ptr<QLockFile> lock, QString lockPath)
    : lock_(std::move(lock)), lockPath_(std::move(lockPath)) {}

TestFileLock::~TestFileLock() {
    lock_->unlock();
}

std::unique_ptr<TestFileLock> TestFileLock::Take(const QString& path,
                                                 TestFileLockRefusal* refusal) {
    TestFileLockRefusal r;
    r.testFile = path;
    r.lockFile = TestFileLockPath(path);
    auto lock = std::make_unique<QLockFile>(r.lockFile);
    // A recording holds its file for days: only a holder that is gone makes a lock stale,
    // never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return std::unique_ptr<TestFileLock>(new TestFileLock(std::move(lock), r.lockFile));
    if (lock->error() == QLockFile::LockFailedError) {
        FillHolder(*lock, r);
    } else {
        r.why = TestFileLockRefusal::Why::CannotCreate;
        r.error = lock->error() == QLockFile::PermissionError ? EACCES : EIO;
    }
    if (refusal) *refusal = r;
    return nullptr;
}

QString TestFileLockRefusalText(const TestFileLockRefusal& r) {
    switch (r.why) {
        case TestFileLockRefusal::Why::None:
            return {};
        case TestFileLockRefusal::Why::Held: {
            const QString program = r.holderProgram.isEmpty() ? Tr("另一个程序") : r.holderProgram;
            const QString host =
                r.holderHost.isEmpty() ? QString() : QStringLiteral("@") + r.holderHost;
            return Tr("测试文件 %1 正在由 %2%3(进程号 %4)写入，不能同时由两个程序记录。")
                .arg(r.testFile, program, host)
                .arg(r.holderPid);
        }
        case TestFileLockRefusal::Why::CannotCreate:
            return Tr("无法为测试文件 %1 建立写入锁 %2：%3")
                .arg(r.testFile, r.lockFile, SystemErrorText(r.error));
    }
    return {};
}

}  // namespace zt
