#include "file_probe.h"

#include <QFile>
#include <algorithm>

#include "model/byte_io.h"
#include "model/config_file.h"
#include "model/file_io.h"
#include "model/file_kind.h"
#include "model/file_marks.h"
#include "model/ole_date.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt::cli {
namespace {

const QByteArray kEndMarkBytes("\x5D\x5C\x5B\x5A", 4);

}  // namespace

QString Refusal(const FileFault& fault) {
    switch (fault.kind) {
        case PathKind::Absent:
            return QStringLiteral("no such file");
        case PathKind::Directory:
            return QStringLiteral("is a folder, not a file");
        case PathKind::Fifo:
            return QStringLiteral("is a FIFO, not a regular file");
        case PathKind::CharDevice:
            return QStringLiteral("is a character device, not a regular file");
        case PathKind::BlockDevice:
            return QStringLiteral("is a block device, not a regular file");
        case PathKind::Socket:
            return QStringLiteral("is a socket, not a regular file");
        case PathKind::SystemFile:
            return QStringLiteral("is a file of the kernel (/proc, /sys), not a regular file");
        case PathKind::Regular:
        case PathKind::Unreachable:
            break;
    }
    return QStringLiteral("cannot be read: ") +
           (fault.error != 0 ? SystemErrorText(fault.error) : fault.detail);
}

namespace {

// The probe looks at most as far as a 16-box test header, the configuration file's
// reader as far as the first bytes of the name.
constexpr qint64 kHeadSize =
    std::max(TestHeaderSize(kBoxCount), kConfigNameOffset + kConfigNameMaxBytes);

QByteArrayView Piece(const QByteArray& head, qint64 offset, qint64 n) {
    return QByteArrayView(head)
        .sliced(std::min<qint64>(offset, head.size()))
        .first(std::min<qint64>(n, std::max<qint64>(0, head.size() - offset)));
}

// Where the end mark of a test file of that many boxes stands.
bool EndMarkAt(const QByteArray& head, int boxes) {
    return Piece(head, TestHeaderSize(boxes) - 4, 4) == QByteArrayView(kEndMarkBytes);
}

// Both kinds start alike; the test file's end mark after its records, or the
// configuration file's "END" at its fixed place, tells them apart. A file damaged in
// both places is judged by the bytes after the marker: a test file has its (blank
// padded) header text there, a configuration file its balance time and box mask, which
// hold zero bytes. A file of neither kind is looked at in all seventeen places.
FileKind KindOf(const QByteArray& head, int16_t boxes) {
    if (boxes >= 0 && boxes <= kBoxCount && EndMarkAt(head, boxes)) return FileKind::TestFile;
    if (Piece(head, kConfigEndOffset, 3) == QByteArrayView("END")) return FileKind::ConfigFile;
    for (int k = 0; k <= kBoxCount; ++k) {
        if (EndMarkAt(head, k)) return FileKind::TestFile;
    }
    return Piece(head, 28, 21).contains('\0') ? FileKind::ConfigFile : FileKind::TestFile;
}

}  // namespace

bool OpenGivenFile(const QString& path, QFile& file, QTextStream& err) {
    FileFault fault;
    if (OpenRegularFile(file, path, kReadFlags, &fault)) return true;
    err << path << ": " << Refusal(fault) << "\n";
    return false;
}

QByteArray ReadHead(QIODevice& file) {
    return ReadAt(file, 0, kHeadSize);
}

FileProbe ProbeHead(const QByteArray& head, qint64 size) {
    FileProbe probe;
    probe.size = size;
    if (size == 0) {
        probe.kind = FileKind::Empty;
        return probe;
    }
    if (Piece(head, kFileMagicSize, kFileMarkerSize) != QByteArrayView(kFileMarker)) {
        probe.kind = FileKind::Foreign;
        return probe;
    }
    const QByteArrayView fixed = Piece(head, 0, kFixedHeaderSize);
    ByteReader in(fixed.data(), fixed.size());
    in.Skip(static_cast<size_t>(kSampleCountOffset));
    probe.sampleCount = in.I16();
    probe.boxCount = in.I16();
    probe.boxMask = in.U32();
    probe.kind = KindOf(head, probe.boxCount);
    return probe;
}

FileProbe ProbeFile(QIODevice& file) {
    return ProbeHead(ReadHead(file), file.size());
}

QString BoxNumbers(uint32_t mask) {
    if (mask == 0) return QStringLiteral("none");
    QString boxes;
    for (int i = 0; i < 32; ++i) {
        if (!((mask >> i) & 1u)) continue;
        if (!boxes.isEmpty()) boxes += QLatin1StringView(", ");
        boxes += QString::number(i + 1);
    }
    return boxes;
}

QString DateText(double oleDate) {
    return FromOleDate(oleDate).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace zt::cli
