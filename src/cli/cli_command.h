#pragma once
// The commands of zt4610-tool. Each lives in its own <name>_command.cpp and is one line
// of the table in main.cpp; command_line.cpp parses their options and prints their help.

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

namespace zt::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblems = 1;  // the file is not valid, or the request does not fit it
inline constexpr int kExitNoFile = 2;    // a file that cannot be read or written
inline constexpr int kExitUsage = 2;     // options or arguments that make no request

struct Streams {
    QTextStream& out;
    QTextStream& err;
};

struct Command {
    const char* name;
    const char* file;        // the name of its one positional argument, or nullptr for none
    const char* fileHelp;    // what that argument is, for the help
    const char* summary;     // one line of the command list
    const char* details;     // the end of its help: what it does in full
    const char* exitStatus;  // one line per status it ends with, "  0  ..."
    // Every option of the command, with its value name and default, in the help's order.
    void (*declare)(QCommandLineParser& parser);
    // Runs on options and arguments that parsed; the FILE argument is there when declared.
    int (*run)(const QCommandLineParser& parser, Streams& io);
};

extern const Command kInfoCommand;
extern const Command kCheckCommand;
extern const Command kDumpCommand;
extern const Command kExportCommand;
extern const Command kScanCommand;
extern const Command kRecordCommand;

}  // namespace zt::cli
