#pragma once
// Where an export may write, and how a text export reaches the disk.

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include "model/app_context.h"

namespace zt {

// False for a file that exists but may not be written: an export never replaces a
// read-only file behind the operator's back.
[[nodiscard]] bool MayReplace(const QString& path);

// The working boxes as 0-based numbers, or false when the list could not address the
// sample blocks.
[[nodiscard]] bool WorkingListValid(const AppContext& ctx);
[[nodiscard]] inline int WorkingBox(const AppContext& ctx, int i) {
    return ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
}

// Collects bytes and writes them in large pieces to a file that replaces the target
// only on Commit, so that a full disk leaves the old file, never half a new one.
class ExportFile {
  public:
    explicit ExportFile(const QString& path);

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
    // Everything written and the file in place.
    [[nodiscard]] bool Commit();

  private:
    void Flush();
    void StartWriteBack(qint64 written);

    QSaveFile file_;
    // Grows as lines come and keeps its room from piece to piece: a megabyte set aside at
    // Open cost a small export more than its lines (fresh pages to clear every time).
    QByteArray pending_;
    qint64 size_ = 0;
    qint64 unsynced_ = 0;  // written at places since the disk was last set to work
    bool ok_ = true;
};

}  // namespace zt
