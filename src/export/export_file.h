#pragma once
// Where an export may write, and how a text export reaches the disk.

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

#include "export_progress.h"
#include "model/app_context.h"

namespace zt {

class SampleRunReader;

// False for a file that exists but may not be written: an export never replaces a
// read-only file behind the operator's back.
[[nodiscard]] bool MayReplace(const QString& path);

// The working boxes as 0-based numbers, or false when the list could not address the
// sample blocks.
[[nodiscard]] bool WorkingListValid(const AppContext& ctx);
[[nodiscard]] inline int WorkingBox(const AppContext& ctx, int i) {
    return ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
}

// Collects bytes and writes them in large pieces, to a file that replaces the target only
// on Commit (so that a full disk leaves the old file, never half a new one), or onto a
// device the caller holds.
class ExportFile {
  public:
    explicit ExportFile(const QString& path);
    // Onto an empty device open for writing, which must outlive this: a file or a buffer
    // when the writing needs places (WriteAt, Truncate). The path form writes through the
    // same calls onto its temporary file.
    explicit ExportFile(QIODevice& device);

    [[nodiscard]] bool Open();
    void Append(const QByteArray& bytes);
    // True once a write has failed; nothing more reaches the file then.
    [[nodiscard]] bool Failed() const { return !ok_; }
    // The bytes appended so far.
    [[nodiscard]] qint64 Size() const { return size_; }
    // Writes bytes at offset, which may lie beyond what has been written so far, and
    // leaves the place of the next Append where it was.
    void WriteAt(qint64 offset, const QByteArray& bytes);
    // Cuts the file to `size` bytes, whatever was written beyond.
    void Truncate(qint64 size);
    // Everything written and, for a path, the file in place.
    [[nodiscard]] bool Commit();

  private:
    void Flush();
    void StartWriteBack(qint64 written);
    [[nodiscard]] bool PutAt(qint64 offset, const QByteArray& bytes) const;
    [[nodiscard]] bool PlaceAt(qint64 offset, const QByteArray& bytes);

    std::unique_ptr<QSaveFile> saved_;  // of the path form
    QIODevice* device_ = nullptr;       // written to
    int handle_ = -1;                   // of a file, for its write-back
    bool positioned_ = false;           // an unbuffered file: places through its handle
    // Grows as lines come and keeps its room from piece to piece: a megabyte set aside at
    // Open cost a small export more than its lines (fresh pages to clear every time).
    QByteArray pending_;
    qint64 size_ = 0;
    qint64 unsynced_ = 0;  // written at places since the disk was last set to work
    bool ok_ = true;
};

// What an export writes into its file: its head, then the stored samples of the reader
// or, without one, the sample on show.
using WriteExport = std::function<ExportStatus(SampleRunReader* samples, ExportFile& out)>;

// The frame of the text and CSV exports: ReadFailed for a working list that cannot
// address the blocks; the file opened where an export may write (else WriteFailed);
// `write`, with a reader of TestFileName when `all`; the file put in place, and then
// "处理文本结束." for the status sink.
[[nodiscard]] ExportStatus ExportToPath(const AppContext& ctx, const QString& path, bool all,
                                        const WriteExport& write, const StatusSink& status);
// The same onto `out`, an empty device open for writing, with the samples of testFile.
[[nodiscard]] ExportStatus ExportToDevice(const AppContext& ctx, QIODevice& testFile,
                                          QIODevice& out, bool all, const WriteExport& write,
                                          const StatusSink& status);

}  // namespace zt
