#pragma once
// Positioned reads and writes on an open file, and the copy and flush steps the file
// rewrites share. All of them report failure instead of reading past the file's end; a
// failed write, copy or flush leaves errno saying why (a full disk, a file size limit).

#include <QByteArray>
#include <QFile>
#include <span>

namespace zt {

// Files are opened unbuffered: Qt's write buffer can swallow a short write at flush (a
// full disk would then pass for success), and positioned reads need no read-ahead.
inline constexpr QIODevice::OpenMode kWriteFlags = QIODevice::WriteOnly | QIODevice::Unbuffered;
inline constexpr QIODevice::OpenMode kReadFlags = QIODevice::ReadOnly | QIODevice::Unbuffered;

// Up to n bytes at offset; fewer (or none) when the device ends first or a read fails.
[[nodiscard]] QByteArray ReadAt(QIODevice& file, qint64 offset, qint64 n);
// The same into the caller's room (a fixed record, a header): up to out.size() bytes, the
// count read. No allocation, so a reader of fixed parts can keep them on its stack.
[[nodiscard]] qint64 ReadAt(QIODevice& file, qint64 offset, std::span<char> out);
// Writes all of bytes at offset, straight to the descriptor, so that errno is the one of
// the write that failed.
[[nodiscard]] bool WriteAt(QFile& file, qint64 offset, const QByteArray& bytes);
// Copies length bytes from offset of source to the current position of target (a file
// opened unbuffered, or a buffer); false when the source ends early or a write fails.
// Between two open files the kernel copies where it can, so the bytes never pass through
// this process; any other device (a QBuffer) is read and written.
[[nodiscard]] bool CopyRange(QIODevice& source, qint64 offset, qint64 length, QIODevice& target);
// Flushes Qt's buffer and asks the kernel to put the file's data on the disk.
[[nodiscard]] bool SyncToDisk(QFile& file);

// A write beyond the file size limit (ulimit -f) raises SIGXFSZ, whose default kills the
// process without a word. Ignored, the write fails with EFBIG and is reported like a full
// disk. Every main() calls this first.
void IgnoreFileSizeSignal();

}  // namespace zt
