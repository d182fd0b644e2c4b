#include "file_probe.h"

#include <QFile>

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

// The bytes where the end mark of a test file of 0..16 boxes would stand, read in one go:
// a file of neither kind is looked at in all seventeen places.
class EndMarks {
  public:
    explicit EndMarks(QFile& file)
        : first_(TestHeaderSize(0) - 4),
          bytes_(ReadAt(file, first_, TestHeaderSize(kBoxCount) - first_)) {}

    [[nodiscard]] bool At(int boxes) const {
        return bytes_.mid(TestHeaderSize(boxes) - 4 - first_, 4) == kEndMarkBytes;
    }

  private:
    qint64 first_;
    QByteArray bytes_;
};

// Both kinds start alike; the test file's end mark after its records, or the
// configuration file's "END" at its fixed place, tells them apart. A file damaged in
// both places is judged by the bytes after the marker: a test file has its (blank
// padded) header text there, a configuration file its balance time and box mask, which
// hold zero bytes.
FileKind KindOf(QFile& file, const QByteArray& fixed, int16_t boxes) {
    const EndMarks marks(file);
    if (boxes >= 0 && boxes <= kBoxCount && marks.At(boxes)) return FileKind::TestFile;
    if (ReadAt(file, kConfigEndOffset, 3) == "END") return FileKind::ConfigFile;
    for (int k = 0; k <= kBoxCount; ++k) {
        if (marks.At(k)) return FileKind::TestFile;
    }
    return fixed.mid(28, 21).contains('\0') ? FileKind::ConfigFile : FileKind::TestFile;
}

}  // namespace

bool ProbeFile(const QString& path, FileProbe& probe, QTextStream& err) {
    QFile file;
    FileFault fault;
    if (!OpenRegularFile(file, path, kReadFlags, &fault)) {
        err << path << ": " << Refusal(fault) << "\n";
        return false;
    }
    probe.size = file.size();
    if (probe.size == 0) {
        probe.kind = FileKind::Empty;
        return true;
    }
    const QByteArray fixed = ReadAt(file, 0, kFixedHeaderSize);
    if (fixed.mid(kFileMagicSize, kFileMarkerSize) != kFileMarker) {
        probe.kind = FileKind::Foreign;
        return true;
    }
    ByteReader in(fixed);
    in.Skip(static_cast<size_t>(kSampleCountOffset));
    probe.sampleCount = in.I16();
    probe.boxCount = in.I16();
    probe.boxMask = in.U32();
    probe.kind = KindOf(file, fixed, probe.boxCount);
    return true;
}

QString BoxNumbers(uint32_t mask) {
    QStringList boxes;
    for (int i = 0; i < 32; ++i) {
        if ((mask >> i) & 1u) boxes.append(QString::number(i + 1));
    }
    return boxes.isEmpty() ? QStringLiteral("none") : boxes.join(QStringLiteral(", "));
}

QString DateText(double oleDate) {
    return FromOleDate(oleDate).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace zt::cli
