#pragma once
// The problems of a file, one line each, by the rules the program itself reads it with.

#include <QString>
#include <QStringList>
#include <vector>

#include "file_probe.h"
#include "file_report.h"
#include "model/app_context.h"
#include "model/test_header.h"

namespace zt::cli {

// What check and info share in their help: the file they take and what their exit
// status says of it.
inline constexpr char kEitherFileHelp[] =
    "a test data file (*.TST) or the configuration file (4610.ztc)";
inline constexpr char kFileVerdictExitStatus[] = R"help(  0  the file is valid
  1  the file has problems, or is neither kind of file
  2  the file is missing or cannot be read, or wrong usage
)help";

// A file that is neither kind: its one line.
[[nodiscard]] QString KindProblem(const FileProbe& probe);
// The line of a test header the program refuses.
[[nodiscard]] QString HeaderProblem(HeaderCheck check, const FileProbe& probe);
// The blocks of an accepted test file that name another box than the header's; test as
// ReadTestHeader left it, with its working list built.
[[nodiscard]] QStringList BlockProblems(QIODevice& file, const AppContext& test);
// A configuration file's lines, from what its reading found and its table as stored.
[[nodiscard]] QStringList ConfigFileProblems(ConfigStatus status, const ConfigFileFacts& facts,
                                             const FileProbe& probe,
                                             const std::vector<StoredBox>& table);

}  // namespace zt::cli
