#include "test_file_writer.h"

#include <QMutex>
#include <memory>

#include "measure_common.h"
#include "model/test_file_lock.h"

namespace zt {
namespace {

// One program records into one file at a time; the window thread and the line thread
// both reach the lock, so it is kept under a mutex.
struct HeldLock {
    QMutex mutex;
    QString lockPath;
    std::unique_ptr<TestFileLock> lock;
};

// Never destroyed at exit: by then Qt's own statics may be gone, and the lock's release
// would log through them. The program lets go of it on its way out (ReleaseTestFile); a
// lock left by a crash is taken over by the next writer.
HeldLock& Held() {
    static auto* held = new HeldLock;
    return *held;
}

}  // namespace

bool HoldTestFile(OperatorPanel& panel, const QString& path) {
    HeldLock& held = Held();
    TestFileLockRefusal refusal;
    {
        const QMutexLocker locker(&held.mutex);
        const QString lockPath = TestFileLockPath(path);
        if (held.lock && held.lockPath == lockPath) return true;
        held.lock.reset();
        held.lockPath.clear();
        held.lock = TestFileLock::Take(path, &refusal);
        if (held.lock) {
            held.lockPath = lockPath;
            return true;
        }
        // A folder that takes no lock file takes no test file either: the write that
        // follows fails and says why in its own words.
        if (refusal.why != TestFileLockRefusal::Why::Held) return true;
    }
    Tell(panel, TestFileLockRefusalText(refusal), MeasureTr("警告"), MsgIcon::Exclamation);
    return false;
}

void ReleaseTestFile() {
    HeldLock& held = Held();
    const QMutexLocker locker(&held.mutex);
    held.lock.reset();
    held.lockPath.clear();
}

}  // namespace zt
