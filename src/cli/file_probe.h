#pragma once
// What kind of file the tool was given, judged by its bytes (never by its name), and the
// few raw values its messages quote.

#include <QByteArray>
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

// Reads enough of the file to tell its kind. A missing or unreadable file is reported on
// err and gives false (exit status kExitNoFile).
[[nodiscard]] bool ProbeFile(const QString& path, FileProbe& probe, QTextStream& err);

// Why a path was not opened, in the tool's words ("is a FIFO, not a regular file").
[[nodiscard]] QString Refusal(const FileFault& fault);

// "1, 5, 6": the on-screen numbers of the boxes in a mask.
[[nodiscard]] QString BoxNumbers(uint32_t mask);
// A stored OLE date as "yyyy-MM-dd HH:mm:ss".
[[nodiscard]] QString DateText(double oleDate);

}  // namespace zt::cli
