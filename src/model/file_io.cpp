#include "file_io.h"

#include <unistd.h>

#include <algorithm>

namespace zt {
namespace {

constexpr qint64 kCopyChunk = 4 << 20;

}  // namespace

QByteArray ReadAt(QFile& file, qint64 offset, qint64 n) {
    if (offset < 0 || n <= 0 || !file.seek(offset)) return {};
    QByteArray bytes = file.read(n);
    return bytes;
}

bool WriteAt(QFile& file, qint64 offset, const QByteArray& bytes) {
    return offset >= 0 && file.seek(offset) && file.write(bytes) == bytes.size();
}

bool CopyRange(QFile& source, qint64 offset, qint64 length, QIODevice& target) {
    if (length <= 0) return length == 0;
    if (!source.seek(offset)) return false;
    QByteArray chunk(static_cast<qsizetype>(std::min(length, kCopyChunk)), '\0');
    while (length > 0) {
        const qint64 want = std::min(length, kCopyChunk);
        const qint64 got = source.read(chunk.data(), want);
        if (got != want || target.write(chunk.constData(), got) != got) return false;
        length -= got;
    }
    return true;
}

bool SyncToDisk(QFile& file) {
    if (!file.flush()) return false;
    const int fd = file.handle();
    return fd >= 0 && ::fdatasync(fd) == 0;
}

}  // namespace zt
