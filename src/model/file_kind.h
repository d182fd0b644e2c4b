#pragma once
// What a path names before anything opens it. A FIFO blocks open() until a writer comes,
// a device node may be a serial line or a disk, and a file of /proc says it is empty while
// it is endless; none of them is a file of this program, so every open in the model goes
// through OpenRegularFile, and a refusal names the path, what it is and the system's
// reason.

#include <QFile>
#include <QString>

namespace zt {

enum class PathKind {
    Absent,   // nothing of that name (outputs may be created there)
    Regular,  // an ordinary file on a real file system
    Directory,
    Fifo,
    CharDevice,  // /dev/zero, /dev/null, a serial line
    BlockDevice,
    Socket,
    SystemFile,   // a "regular" file of /proc, /sys and their kin: no real size or end
    Unreachable,  // stat itself failed (no permission on a folder, a symlink loop, ...)
};

enum class FileAction { Read, Write };

// Why a file could not be used: the path, what it turned out to be, and the errno of the
// call that failed (0 when the kind alone was the reason), or the system's text of it
// where only Qt saw the errno (QSaveFile).
struct FileFault {
    QString path;
    PathKind kind = PathKind::Regular;
    FileAction action = FileAction::Read;
    int error = 0;
    QString detail;
    [[nodiscard]] bool IsSet() const { return !path.isEmpty(); }
};

struct PathState {
    PathKind kind = PathKind::Absent;
    qint64 size = 0;  // of a regular file
    int error = 0;    // errno of a failed stat (Unreachable)
};

// Follows symlinks (a link to a test file is that test file) and opens nothing but a
// regular file, and that one with O_NONBLOCK, only to tell a file of /proc or /sys apart.
[[nodiscard]] PathState ProbePath(const QString& path);

// True for a path an output may be written to: absent, or a regular file.
[[nodiscard]] bool MayWriteTo(const PathState& state);

// Opens path into file only when it is a regular file, checked on the opened descriptor
// itself so that nothing swapped in after the probe is used. The open never blocks.
// `mode` is one of the kRead/kWrite flags of file_io.h, optionally with ReadWrite;
// WriteOnly creates a missing file unless ExistingOnly is given. False with the fault
// filled when the path is absent (for reading), not a regular file, or the open fails.
[[nodiscard]] bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode,
                                   FileFault* fault);

// "字符设备", "文件夹", ...: the kind as the operator reads it.
[[nodiscard]] QString PathKindText(PathKind kind);
// The message for a fault: "<path>不是普通文件，而是字符设备。" or "无法写入文件<path>：<reason>".
[[nodiscard]] QString FileFaultText(const FileFault& fault);
// The system's text for an errno value.
[[nodiscard]] QString SystemErrorText(int error);

// Fills fault (when given) for a failed call on path.
void NoteFault(FileFault* fault, const QString& path, FileAction action, int error,
               PathKind kind = PathKind::Regular);
// The same for a failure only Qt saw, with its text of the reason.
void NoteFaultText(FileFault* fault, const QString& path, FileAction action, const QString& detail);

}  // namespace zt
