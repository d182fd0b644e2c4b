#include "export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>

#include "model/file_kind.h"

namespace zt {
namespace {

constexpr qsizetype kPieceSize = 1 << 20;
// Blocks of at least this size (the made runs of a CSV) are written as they are: a copy
// into the pending piece would cost as much as the write itself.
constexpr qsizetype kDirectSize = 1 << 18;
constexpr qint64 kWriteBackSize = 2 << 20;

}  // namespace

bool MayReplace(const QString& path) {
    // An export is renamed over its target: a device, a FIFO or a folder there would be
    // replaced by a plain file.
    if (path.isEmpty() || !MayWriteTo(ProbePath(path))) return false;
    const QFileInfo info(path);
    return !info.exists() || info.isWritable();
}

bool WorkingListValid(const AppContext& ctx) {
    if (ctx.WorkingBoxCount < 0 || ctx.WorkingBoxCount > kBoxCount) return false;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = WorkingBox(ctx, i);
        if (b < 0 || b >= kBoxCount) return false;
    }
    return true;
}

ExportFile::ExportFile(const QString& path) : file_(path) {}

bool ExportFile::Open() {
    // Unbuffered: every write is checked here, none is left to a buffer that could fail
    // unnoticed when it is flushed.
    ok_ = file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return ok_;
}

void ExportFile::Append(const QByteArray& bytes) {
    size_ += bytes.size();
    if (bytes.size() >= kDirectSize) {
        Flush();
        if (ok_) ok_ = file_.write(bytes) == bytes.size();
        StartWriteBack(bytes.size());
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kPieceSize) Flush();
}

void ExportFile::Flush() {
    if (ok_ && !pending_.isEmpty()) ok_ = file_.write(pending_) == pending_.size();
    StartWriteBack(pending_.size());
    pending_.resize(0);  // keeps its room for the next piece (clear() would free it)
}

// Starts putting the bytes on the disk every few megabytes: Commit has to wait for all
// of them, and the disk is then busy while the next lines are made instead of after the
// last.
void ExportFile::StartWriteBack(qint64 written) {
    unsynced_ += written;
    if (ok_ && unsynced_ >= kWriteBackSize) {
        (void)::sync_file_range(file_.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
        unsynced_ = 0;
    }
}

void ExportFile::WriteAt(qint64 offset, const QByteArray& bytes) {
    const int fd = file_.handle();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (ok_ && left > 0) {
        // pwrite leaves the file's position alone, so Append goes on where it was.
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(left), offset);
        if (n < 0 && errno == EINTR) continue;
        ok_ = n > 0;
        if (!ok_) break;
        data += n;
        offset += n;
        left -= n;
    }
    StartWriteBack(bytes.size());
}

void ExportFile::Truncate(qint64 size) {
    if (ok_) ok_ = file_.resize(size);
}

bool ExportFile::Commit() {
    Flush();
    if (!ok_) {
        file_.cancelWriting();
        (void)file_.commit();
        return false;
    }
    return file_.commit();
}

}  // namespace zt
