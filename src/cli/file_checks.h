#pragma once
// The problems of a file, one line each, by the rules the program itself reads it with.

#include <QString>
#include <QStringList>

#include "file_probe.h"

namespace zt::cli {

[[nodiscard]] QStringList TestFileProblems(const QString& path, const FileProbe& probe);
[[nodiscard]] QStringList ConfigFileProblems(const QString& path, const FileProbe& probe);
// Either kind, and the files that are neither.
[[nodiscard]] QStringList FileProblems(const QString& path, const FileProbe& probe);

}  // namespace zt::cli
