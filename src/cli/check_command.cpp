// check FILE: validates a test data file or a configuration file.
#include "cli_command.h"
#include "file_checks.h"

namespace zt::cli {
namespace {

QString KindName(FileKind kind) {
    return kind == FileKind::ConfigFile ? QStringLiteral("configuration file")
                                        : QStringLiteral("test data file");
}

int RunCheck(const QStringList& args, Streams& io) {
    if (args.size() != 1) {
        io.err << "usage: zt4610-tool check FILE\n";
        return kExitNoFile;
    }
    const QString& path = args[0];
    FileProbe probe;
    if (!ProbeFile(path, probe, io.err)) return kExitNoFile;
    const QStringList problems = FileProblems(path, probe);
    if (problems.isEmpty()) {
        io.out << path << ": valid " << KindName(probe.kind) << "\n";
        return kExitOk;
    }
    for (const QString& line : problems)
        io.out << path << ": " << line << "\n";
    return kExitProblems;
}

}  // namespace

const Command kCheckCommand{"check", "FILE",
                            "validate a test data file or a configuration file; one line per "
                            "problem",
                            RunCheck};

}  // namespace zt::cli
