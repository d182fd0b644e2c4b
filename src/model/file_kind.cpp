/*
 * Sorts paths and open descriptors by the kind of object behind them, opens regular files only,
 * and turns refusals into messages for the operator. An open checks twice: stat on the name
 * rejects the wrong kinds before anything is opened, then fstat on the descriptor judges what was
 * really opened. Both checks share the same mode and file system tests, so they agree on what
 * counts as regular. A refusal is stored in the caller's FileFault, if one was passed, and its
 * kind later selects the wording.
 */
#include "file_kind.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>

namespace zt {
namespace {

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// File systems whose "regular" files are views of the kernel: stat calls them empty
// while reading them never ends (/proc/self/mem, /sys/...).
bool IsKernelView(const struct statfs& fs) {
    // f_type is a signed word on common platforms; the cast lets magics with the top bit set match
    // where that word has 32 bits.
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
        case PSTOREFS_MAGIC:
            return true;
        default:
            return false;
    }
}

// The last return is a fallback: a mode that none of the tests matches is reported as a socket.
PathKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return PathKind::Regular;
    if (S_ISDIR(mode)) return PathKind::Directory;
    if (S_ISFIFO(mode)) return PathKind::Fifo;
    if (S_ISCHR(mode)) return PathKind::CharDevice;
    if (S_ISBLK(mode)) return PathKind::BlockDevice;
    return PathKind::Socket;
}

int OpenFlags(QIODevice::OpenMode mode) {
    // With O_NONBLOCK, opening a FIFO for reading returns at once, and for writing fails with
    // ENXIO if nobody reads. O_NOCTTY keeps a terminal from becoming the controlling one, and
    // O_CLOEXEC keeps the descriptor out of programs started by exec.
    int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // ReadWrite is the ReadOnly and WriteOnly bits together, so the whole mask is compared; a
    // plain bit test would also be true for WriteOnly alone.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    if ((mode & QIODevice::WriteOnly) && !(mode & QIODevice::ExistingOnly)) flags |= O_CREAT;
    return flags;
}

// The kind of what the descriptor opened; Regular only for a file of a real file system.
PathKind KindOfDescriptor(int fd) {
    struct stat st {};
    struct statfs fs {};
    if (::fstat(fd, &st) != 0) return PathKind::Unreachable;
    const PathKind kind = KindOfMode(st.st_mode);
    // When fstatfs fails, the file keeps the kind Regular.
    if (kind == PathKind::Regular && ::fstatfs(fd, &fs) == 0 && IsKernelView(fs))
        return PathKind::SystemFile;
    return kind;
}

}  // namespace

PathState ProbePath(const QString& path) {
    PathState state;
    if (path.isEmpty()) return state;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        // ENOTDIR counts as absent too: for "a.txt/b", where a.txt is a file, nothing of that name
        // can exist.
        if (errno != ENOENT && errno != ENOTDIR) {
            state.kind = PathKind::Unreachable;
            state.error = errno;
        }
        return state;
    }
    state.kind = KindOfMode(st.st_mode);
    if (state.kind != PathKind::Regular) return state;
    // statfs by name: the probe itself opens nothing, so a device node never sees an open.
    struct statfs fs {};
    if (::statfs(name.constData(), &fs) == 0 && IsKernelView(fs)) state.kind = PathKind::SystemFile;
    state.size = st.st_size;
    return state;
}

// Looks at the kind alone, not at permissions, so a write can still fail after a true result.
bool MayWriteTo(const PathState& state) {
    return state.kind == PathKind::Absent || state.kind == PathKind::Regular;
}

bool OpenRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, FileFault* fault) {
    const FileAction action = (mode & QIODevice::WriteOnly) ? FileAction::Write : FileAction::Read;
    const PathState state = ProbePath(path);
    const bool mayCreate = (mode & QIODevice::WriteOnly) && !(mode & QIODevice::ExistingOnly);
    if (state.kind != PathKind::Regular && !(state.kind == PathKind::Absent && mayCreate)) {
        // An absent path comes back from the probe with error 0, so ENOENT is supplied here.
        const int error = state.kind == PathKind::Absent ? ENOENT : state.error;
        NoteFault(fault, path, action, error, state.kind);
        return false;
    }
    // Something may have been put there since the probe: the open must not wait for a
    // FIFO's other end, and the descriptor is judged again once open.
    const int fd = ::open(QFile::encodeName(path).constData(), OpenFlags(mode), 0666);
    if (fd < 0) {
        // The kind defaults to Regular, so FileFaultText words this as a failed read or write with
        // the errno's text, for example EACCES on a file without permission.
        NoteFault(fault, path, action, errno);
        return false;
    }
    const PathKind kind = KindOfDescriptor(fd);
    if (kind != PathKind::Regular) {
        ::close(fd);
        NoteFault(fault, path, action, 0, kind);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // ExistingOnly has done its work in OpenFlags and is dropped. On success the QFile owns the
    // descriptor and closes it; on failure it is still ours to close.
    if (!file.open(fd, mode & ~QIODevice::ExistingOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        NoteFault(fault, path, action, EBADF);
        return false;
    }
    return true;
}

QString PathKindText(PathKind kind) {
    switch (kind) {
        case PathKind::Absent:
            return Tr("不存在的文件");
        case PathKind::Regular:
            return Tr("普通文件");
        case PathKind::Directory:
            return Tr("文件夹");
        case PathKind::Fifo:
            return Tr("命名管道(FIFO)");
        case PathKind::CharDevice:
            return Tr("字符设备");
        case PathKind::BlockDevice:
            return Tr("块设备");
        case PathKind::Socket:
            return Tr("套接字");
        case PathKind::SystemFile:
            return Tr("系统内核的虚拟文件");
        case PathKind::Unreachable:
            return Tr("无法访问的文件");
    }
    return {};
}

QString FileFaultText(const FileFault& fault) {
    switch (fault.kind) {
        case PathKind::Regular: {
            const QString reason = fault.error != 0 ? SystemErrorText(fault.error) : fault.detail;
            // Both texts go into one arg() call, which substitutes in a single pass: a path that
            // itself contains "%2" stays as it is.
            return (fault.action == FileAction::Write ? Tr("无法写入文件 %1：%2")
                                                      : Tr("无法读取文件 %1：%2"))
                .arg(fault.path, reason);
        }
        case PathKind::Absent:
            return Tr("文件 %1 不存在。").arg(fault.path);
        case PathKind::Unreachable:
            return Tr("无法访问文件 %1：%2").arg(fault.path, SystemErrorText(fault.error));
        default:
            return Tr("%1 不是普通文件，而是%2。").arg(fault.path, PathKindText(fault.kind));
    }
}

QString SystemErrorText(int error) {
    return qt_error_string(error);
}

void NoteFault(FileFault* fault, const QString& path, FileAction action, int error, PathKind kind) {
    if (!fault) return;
    fault->path = path;
    fault->kind = kind;
    fault->action = action;
    fault->error = error;
    fault->detail.clear();
}

void NoteFaultText(FileFault* fault, const QString& path, FileAction action,
                   const QString& detail) {
    if (!fault) return;
    // This must come before the detail is stored, because NoteFault clears it. The error of 0
    // makes FileFaultText use the detail instead of an errno text.
    NoteFault(fault, path, action, 0);
    fault->detail = detail;
}

}  // namespace zt
