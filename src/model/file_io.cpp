/*
 * Reads, writes and copies byte ranges of open files at given offsets. CopyRange lets the kernel
 * copy between two files that have descriptors and otherwise reads and writes in chunks; the
 * kernel path can change over to chunks midway. Code that uses a descriptor directly flushes Qt's
 * write buffer first, so that buffered bytes and direct writes keep their order.
 */
#include "file_io.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zt {
namespace {

// 4 MiB, the most a chunked copy holds in memory.
constexpr qint64 kCopyChunk = 4 << 20;

bool CopyByReading(QIODevice& source, qint64 offset, qint64 length, QIODevice& target) {
    if (!source.seek(offset)) return false;
    // Every byte is read before it is written out: nothing to clear first.
    QByteArray chunk(static_cast<qsizetype>(std::min(length, kCopyChunk)), Qt::Uninitialized);
    while (length > 0) {
        const qint64 want = std::min(length, kCopyChunk);
        const qint64 got = source.read(chunk.data(), want);
        if (got != want) {
            errno = EIO;  // the source shrank under us
            return false;
        }
        if (target.write(chunk.constData(), got) != got) return false;
        length -= got;
    }
    return true;
}

// Copies between the descriptors of two open files, falling back to reading and writing
// where the kernel cannot.
bool CopyBetweenFiles(QFileDevice& source, qint64 offset, qint64 length, QFileDevice& target) {
    const int in = source.handle();
    const int out = target.handle();
    // Bytes still in Qt's buffer must reach the file first, or the copied range would land ahead
    // of them.
    if (!target.flush()) return false;
    loff_t from = offset;
    qint64 left = length;
    while (left > 0) {
        // The kernel advances from itself; the null offset makes it write at the target
        // descriptor's own position and move that along.
        const ssize_t n = ::copy_file_range(in, &from, out, nullptr, static_cast<size_t>(left), 0);
        if (n > 0) {
            left -= n;
            continue;
        }
        if (n == 0) {  // the source ended early
            errno = EIO;
            return false;
        }
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        // Not between these two files (another file system, an old kernel): read and
        // write on from where the kernel stopped.
        const off_t at = ::lseek(out, 0, SEEK_CUR);
        // If 4 of 10 MiB were copied, from is already 4 MiB further and left is 6 MiB. The seek
        // brings Qt's position to where the descriptor stands.
        return at >= 0 && target.seek(at) && CopyByReading(source, from, left, target);
    }
    return true;
}

}  // namespace

QByteArray ReadAt(QIODevice& file, qint64 offset, qint64 n) {
    if (offset < 0 || n <= 0 || !file.seek(offset)) return {};
    return file.read(n);
}

// The result may be less than asked for near the end of the file; 0 also stands for a failed seek
// or read.
qint64 ReadAt(QIODevice& file, qint64 offset, std::span<char> out) {
    if (offset < 0 || out.empty() || !file.seek(offset)) return 0;
    return std::max<qint64>(file.read(out.data(), static_cast<qint64>(out.size())), 0);
}

// The loop carries on after short writes and interrupts. On false, part of the bytes may already
// be written. pwrite leaves the descriptor's position alone.
bool WriteAt(QFile& file, qint64 offset, const QByteArray& bytes) {
    const int fd = file.handle();
    if (fd < 0 || offset < 0 || !file.flush()) {
        errno = EBADF;
        return false;
    }
    const char* from = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, from, static_cast<size_t>(left), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        from += n;
        offset += n;
        left -= n;
    }
    return true;
}

bool CopyRange(QIODevice& source, qint64 offset, qint64 length, QIODevice& target) {
    // Length 0 succeeds without touching either device; a negative length fails.
    if (length <= 0) return length == 0;
    auto* fromFile = qobject_cast<QFileDevice*>(&source);
    auto* toFile = qobject_cast<QFileDevice*>(&target);
    if (fromFile && toFile && fromFile->handle() >= 0 && toFile->handle() >= 0)
        return CopyBetweenFiles(*fromFile, offset, length, *toFile);
    return CopyByReading(source, offset, length, target);
}

bool SyncToDisk(QFile& file) {
    // fdatasync sees only what the kernel has, so Qt's buffer goes out first.
    if (!file.flush()) return false;
    const int fd = file.handle();
    return fd >= 0 && ::fdatasync(fd) == 0;
}

// With the signal ignored, a write beyond the process's file size limit fails with an error
// instead of ending the program. The setting holds for the whole process.
void IgnoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace zt
