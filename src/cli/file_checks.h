#pragma once
// The problems of a file, one line each, by the rules the program itself reads it with.

#include <QString>
#include <QStringList>

#include "file_probe.h"

namespace zt::cli {

// What check and info share in their help: the file they take and what their exit
// status says of it.
inline constexpr char kEitherFileHelp[] =
    "a test data file (*.TST) or the configuration file (4610.ztc)";
inline constexpr char kFileVerdictExitStatus[] = R"help(  0  the file is valid
  1  the file has problems, or is neither kind of file
  2  the file is missing or cannot be read, or wrong usage
)help";

[[nodiscard]] QStringList TestFileProblems(const QString& path, const FileProbe& probe);
[[nodiscard]] QStringList ConfigFileProblems(const QString& path, const FileProbe& probe);
// Either kind, and the files that are neither.
[[nodiscard]] QStringList FileProblems(const QString& path, const FileProbe& probe);

}  // namespace zt::cli
