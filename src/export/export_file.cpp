#include "export_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QFileInfo>
#include <cerrno>

#include "model/file_kind.h"
#include "model/test_file.h"

namespace zt {
namespace {

constexpr qsizetype kPieceSize = 1 << 20;
// Blocks of at least this size (the made runs of a CSV) are written as they are: a copy
// into the pending piece would cost as much as the write itself.
constexpr qsizetype kDirectSize = 1 << 18;
constexpr qint64 kWriteBackSize = 2 << 20;

ExportStatus WriteWhole(SampleRunReader* samples, ExportFile& out, const WriteExport& write,
                        const StatusSink& status) {
    const ExportStatus written = write(samples, out);
    if (written != ExportStatus::Ok) return written;
    if (!out.Commit()) return ExportStatus::WriteFailed;
    if (status) status(ExportDoneText());
    return ExportStatus::Ok;
}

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

ExportFile::ExportFile(const QString& path) : saved_(std::make_unique<QSaveFile>(path)) {}

ExportFile::ExportFile(QIODevice& device) : device_(&device) {}

bool ExportFile::Open() {
    if (saved_) {
        // Unbuffered: every write is checked here, none is left to a buffer that could fail
        // unnoticed when it is flushed.
        ok_ = saved_->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        device_ = saved_.get();
    } else {
        ok_ = device_->isWritable();
    }
    if (const auto* file = qobject_cast<QFileDevice*>(device_)) {
        handle_ = file->handle();
        // With nothing held in Qt's buffer, a place is written straight to the file.
        positioned_ = handle_ >= 0 && (file->openMode() & QIODevice::Unbuffered);
    }
    return ok_;
}

void ExportFile::Append(const QByteArray& bytes) {
    size_ += bytes.size();
    if (bytes.size() >= kDirectSize) {
        Flush();
        if (ok_) ok_ = device_->write(bytes) == bytes.size();
        StartWriteBack(bytes.size());
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kPieceSize) Flush();
}

void ExportFile::Flush() {
    if (ok_ && !pending_.isEmpty()) ok_ = device_->write(pending_) == pending_.size();
    StartWriteBack(pending_.size());
    pending_.resize(0);  // keeps its room for the next piece (clear() would free it)
}

// Starts putting the bytes on the disk every few megabytes: Commit has to wait for all
// of them, and the disk is then busy while the next lines are made instead of after the
// last.
void ExportFile::StartWriteBack(qint64 written) {
    unsynced_ += written;
    if (ok_ && unsynced_ >= kWriteBackSize && handle_ >= 0) {
        (void)::sync_file_range(handle_, 0, 0, SYNC_FILE_RANGE_WRITE);
        unsynced_ = 0;
    }
}

void ExportFile::WriteAt(qint64 offset, const QByteArray& bytes) {
    if (ok_) ok_ = positioned_ ? PutAt(offset, bytes) : PlaceAt(offset, bytes);
    StartWriteBack(bytes.size());
}

// pwrite leaves the file's position alone, so Append goes on where it was: one call
// where a seek there and back takes three, on the thread that writes all of a file.
bool ExportFile::PutAt(qint64 offset, const QByteArray& bytes) const {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(handle_, data, static_cast<size_t>(left), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        offset += n;
        left -= n;
    }
    return true;
}

// A buffer (or a file with Qt's buffer) is written at the place and left where it was.
bool ExportFile::PlaceAt(qint64 offset, const QByteArray& bytes) {
    const qint64 next = device_->pos();
    return device_->seek(offset) && device_->write(bytes) == bytes.size() && device_->seek(next);
}

void ExportFile::Truncate(qint64 size) {
    if (!ok_) return;
    if (auto* file = qobject_cast<QFileDevice*>(device_)) {
        ok_ = file->resize(size);
    } else if (auto* buffer = qobject_cast<QBuffer*>(device_)) {
        buffer->buffer().truncate(size);
    } else {
        ok_ = device_->size() <= size;  // nothing to cut, or no way to
    }
}

bool ExportFile::Commit() {
    Flush();
    if (!saved_) return ok_;
    if (!ok_) {
        saved_->cancelWriting();
        (void)saved_->commit();
        return false;
    }
    return saved_->commit();
}

ExportStatus ExportToPath(const AppContext& ctx, const QString& path, bool all,
                          const WriteExport& write, const StatusSink& status) {
    if (!WorkingListValid(ctx)) return ExportStatus::ReadFailed;
    if (!MayReplace(path)) return ExportStatus::WriteFailed;
    ExportFile out(path);
    if (!out.Open()) return ExportStatus::WriteFailed;
    if (!all) return WriteWhole(nullptr, out, write, status);
    SampleRunReader samples(ctx, ctx.TestFileName);
    return WriteWhole(&samples, out, write, status);
}

ExportStatus ExportToDevice(const AppContext& ctx, QIODevice& testFile, QIODevice& out, bool all,
                            const WriteExport& write, const StatusSink& status) {
    if (!WorkingListValid(ctx)) return ExportStatus::ReadFailed;
    ExportFile onto(out);
    if (!onto.Open()) return ExportStatus::WriteFailed;
    SampleRunReader samples(ctx, testFile);
    return WriteWhole(all ? &samples : nullptr, onto, write, status);
}

}  // namespace zt
