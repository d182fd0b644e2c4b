#include "test_document.h"

#include <sys/stat.h>

#include <QFile>
#include <QMutex>
#include <memory>

#include "internal/test_file_write.h"
#include "owned_state.h"

namespace zt {
namespace {

// One program records into one file at a time, whichever copy of the document writes:
// the window thread and the line thread both reach the lock, so it is kept under a mutex.
struct HeldLock {
    QMutex mutex;
    QString lockPath;
    std::unique_ptr<TestFileLock> lock;
};

// Never destroyed at exit: by then Qt's own statics may be gone, and the lock's release
// would log through them. The program lets go of it on its way out (ReleaseWriterLock);
// a lock left by a crash is taken over by the next writer.
HeldLock& Held() {
    static auto* held = new HeldLock;
    return *held;
}

// An empty name is no file: nothing can be written there, and a lock for it would be
// made in the working folder.
std::optional<TestFileLockRefusal> TakeLockUnlessUnnamed(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    return TestDocument::TakeWriterLock(path);
}

// Two names denote one file when the file system says so: the same device and inode.
// This holds for other spellings, links, and other letter case on file systems that
// ignore it, without guessing how the file system compares names.
bool SameFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

DocumentWrite<bool> TestDocument::WriteHeader(const BoxSetup& boxes, FileFault* fault) const {
    if (auto heldBy = TakeLockUnlessUnnamed(TestFileName)) return {false, std::move(heldBy)};
    return {CreateTestHeader(boxes, *this, TestFileName, fault), std::nullopt};
}

DocumentWrite<AppendStatus> TestDocument::AppendPass(const BoxSetup& boxes,
                                                     const SampleBlockArray& blocks,
                                                     FileFault* fault) {
    if (auto heldBy = TakeLockUnlessUnnamed(TestFileName))
        return {AppendStatus::WriteFailed, std::move(heldBy)};
    return {AppendSample(boxes, *this, TestFileName, blocks, fault), std::nullopt};
}

SampleReadStatus TestDocument::ReadStored(const BoxSetup& boxes, int& n,
                                          SampleBlockArray& into) const {
    return ReadSample(boxes, SampleCount, TestFileName, n, into);
}

DocumentWrite<bool> TestDocument::DeleteStored(BoxSetup& boxes, int k, FileFault* fault) {
    if (auto heldBy = TakeLockUnlessUnnamed(TestFileName)) return {false, std::move(heldBy)};
    return {DeleteSample(boxes, *this, TestFileName, k, fault), std::nullopt};
}

SaveAsStatus TestDocument::SaveAs(const QString& target, bool replaceExisting,
                                  FileFault* fault) const {
    if (SameFile(target, TestFileName)) return SaveAsStatus::SameFile;
    // A folder, FIFO or device of that name is refused before anything is asked: replacing
    // it would remove a node this program never made.
    const PathState state = ProbePath(target);
    if (!MayWriteTo(state)) {
        NoteFault(fault, target, FileAction::Write, state.error, state.kind);
        return SaveAsStatus::Failed;
    }
    QFile source(TestFileName);
    if (state.kind == PathKind::Regular) {
        if (!replaceExisting) return SaveAsStatus::TargetExists;
        QFile old(target);
        if (!old.remove()) {
            NoteFaultText(fault, target, FileAction::Write, old.errorString());
            return SaveAsStatus::Failed;
        }
    }
    if (source.copy(target)) return SaveAsStatus::Copied;
    NoteFaultText(fault, target, FileAction::Write, source.errorString());
    return SaveAsStatus::Failed;
}

std::optional<TestFileLockRefusal> TestDocument::TakeWriterLock(const QString& path) {
    HeldLock& held = Held();
    const QMutexLocker locker(&held.mutex);
    const QString lockPath = TestFileLockPath(path);
    if (held.lock && held.lockPath == lockPath) return std::nullopt;
    held.lock.reset();
    held.lockPath.clear();
    TestFileLockRefusal refusal;
    held.lock = TestFileLock::Take(path, &refusal);
    if (held.lock) {
        held.lockPath = lockPath;
        return std::nullopt;
    }
    // A folder that takes no lock file takes no test file either: the write that follows
    // fails and says why in its own words.
    if (refusal.why != TestFileLockRefusal::Why::Held) return std::nullopt;
    return refusal;
}

void TestDocument::ReleaseWriterLock() {
    HeldLock& held = Held();
    const QMutexLocker locker(&held.mutex);
    held.lock.reset();
    held.lockPath.clear();
}

DocumentWrite<bool> TestDocument::RemoveFile(const QString& path) {
    if (auto heldBy = TakeLockUnlessUnnamed(path)) return {false, std::move(heldBy)};
    return {QFile::remove(path), std::nullopt};
}

}  // namespace zt
