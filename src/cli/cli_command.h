#pragma once
// The commands of zt4610-tool. Each lives in its own <name>_command.cpp and is one line
// of the table in main.cpp.

#include <QStringList>
#include <QTextStream>

namespace zt::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // the file is not valid, or the request does not fit it
inline constexpr int kExitNoFile = 2;    // missing or unreadable file, or a usage error

struct Streams {
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    const char* name;
    const char* usage;  // the arguments after the name
    const char* summary;
    int (*run)(const QStringList& args, Streams& io);
};

extern const Command kInfoCommand;
extern const Command kCheckCommand;
extern const Command kDumpCommand;
extern const Command kExportCommand;
extern const Command kScanCommand;
extern const Command kRecordCommand;

}  // namespace zt::cli
