#include "fuzz_support.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zt::fuzz {
namespace {

QString MemoryFolder() {
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.absoluteFilePath() : QDir::tempPath();
}

}  // namespace

QString ScratchFolder() {
    // One folder for the whole run; libFuzzer calls the target on one thread.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        auto d =
            std::make_unique<QTemporaryDir>(MemoryFolder() + QStringLiteral("/zt-fuzz-XXXXXX"));
        if (!d->isValid()) Fail("no scratch folder", __FILE__, __LINE__);
        return d;
    }();
    return dir->path();
}

QString ScratchPath(const char* name) {
    return ScratchFolder() + QLatin1Char('/') + QString::fromLatin1(name);
}

void WriteScratch(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        Fail("cannot write a scratch file", __FILE__, __LINE__);
}

QString InputFile(const char* name, const QByteArray& input) {
    const QString path = ScratchPath(name);
    WriteScratch(path, input);
    return path;
}

QString MemoryFile(const QByteArray& input) {
    // On /dev/shm a file of the scratch folder: a name there is found in a third of the
    // time that "/proc/self/fd/N" takes, and the readers look their file up several times
    // per input. Elsewhere a memfd, so that the input never goes to a disk.
    struct Memory {
        int fd = -1;
        QString path;
    };
    static const Memory memory = [] {
        Memory m;
        if (ScratchFolder().startsWith(QLatin1String("/dev/shm/"))) {
            m.path = ScratchPath("memory-input");
            m.fd =
                ::open(QFile::encodeName(m.path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        } else {
            m.fd = ::memfd_create("zt-fuzz-input", MFD_CLOEXEC);
            m.path = QStringLiteral("/proc/self/fd/%1").arg(m.fd);
        }
        return m;
    }();
    // Written over, then cut to its size: the pages the last input left stay in place
    // instead of being freed and taken again for every input.
    if (memory.fd < 0 ||
        ::pwrite(memory.fd, input.constData(), static_cast<size_t>(input.size()), 0) !=
            input.size() ||
        ::ftruncate(memory.fd, input.size()) != 0)
        Fail("cannot fill the memory file", __FILE__, __LINE__);
    return memory.path;
}

bool SameTables(const BoxRecords& a, const BoxRecords& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameFileForm(a[i], b[i])) return false;
    }
    return true;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QByteArray ReadWhole(const QString& path) {
    // Read by size in one call: QFile's readAll took a tenth of the test-file fuzzer's
    // time, which reads every file it writes back.
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        bytes.resize(static_cast<qsizetype>(st.st_size));
        const ssize_t got = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
        bytes.resize(got < 0 ? 0 : static_cast<qsizetype>(got));
    }
    if (fd >= 0) ::close(fd);
    return bytes;
}

void Fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace zt::fuzz
