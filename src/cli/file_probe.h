#pragma once
// What kind of file the tool was given, judged by its bytes (never by its name), and the
// few raw values its messages quote.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdint>

#include "model/file_kind.h"

namespace zt::cli {

enum class FileKind { Empty, Foreign, TestFile, ConfigFile };

struct FileProbe {
    FileKind kind = FileKind::Foreign;
    qint64 size = 0;
    // The test file's fixed fields as they stand, sane or not.
    int16_t sampleCount = 0;
    int16_t boxCount = 0;
    uint32_t boxMask = 0;
};

// Opens the file a command was given, only when it is a regular file (a FIFO, a device
// or a folder is refused without blocking). A missing or unreadable file is reported on
// err and gives false (exit status kExitNoFile).
[[nodiscard]] bool OpenGivenFile(const QString& path, QFile& file, QTextStream& err);

// The first bytes of a file, as many as the probe and the configuration file's reader
// look at: both are judged on one read.
[[nodiscard]] QByteArray ReadHead(QIODevice& file);
// The kind of a file from its head and its size.
[[nodiscard]] FileProbe ProbeHead(const QByteArray& head, qint64 size);
// The same on an open file or a buffer.
[[nodiscard]] FileProbe ProbeFile(QIODevice& file);

// Why a path was not opened, in the tool's words ("is a FIFO, not a regular file").
[[nodiscard]] QString Refusal(const FileFault& fault);

// "1, 5, 6": the on-screen numbers of the boxes in a mask.
[[nodiscard]] QString BoxNumbers(uint32_t mask);
// A stored OLE date as "yyyy-MM-dd HH:mm:ss".
[[nodiscard]] QString DateText(double oleDate);

}  // namespace zt::cli
