// zt4610-tool: inspects and checks the program's files from a terminal.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <span>

#include "cli_command.h"

namespace zt::cli {
namespace {

// One line per command.
const Command* const kCommands[] = {
    &kInfoCommand,
    &kCheckCommand,
    &kDumpCommand,
    &kExportCommand,
    &kScanCommand,
    &kRecordCommand,
};

void PrintUsage(QTextStream& s) {
    s << "usage: zt4610-tool COMMAND [ARGS]\n\ncommands:\n";
    for (const Command* c : kCommands)
        s << "  " << QString::fromLatin1(c->name).leftJustified(8) << c->usage << "\n      "
          << c->summary << "\n";
    s << "\nexit status: 0 success, 1 the file has problems, 2 missing or unreadable file or "
         "wrong usage\n";
}

int Run(const QStringList& args, Streams& io) {
    if (args.isEmpty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? kExitNoFile : kExitOk;
    }
    for (const Command* c : kCommands) {
        if (args[0] != QLatin1String(c->name)) continue;
        const QStringList rest = args.mid(1);
        if (rest.contains("--help") || rest.contains("-h")) {
            io.out << "usage: zt4610-tool " << c->name << ' ' << c->usage << "\n  " << c->summary
                   << "\n";
            return kExitOk;
        }
        return c->run(rest, io);
    }
    io.err << "zt4610-tool: unknown command '" << args[0] << "'\n";
    PrintUsage(io.err);
    return kExitNoFile;
}

}  // namespace
}  // namespace zt::cli

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    zt::cli::Streams io{out, err};
    const int code = zt::cli::Run(QCoreApplication::arguments().mid(1), io);
    out.flush();
    err.flush();
    return code;
}
