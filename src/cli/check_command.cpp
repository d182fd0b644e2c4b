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
    FileProbe probe;
    if (const int code = ProbeSingleFile(args, "check FILE", probe, io); code != kExitOk)
        return code;
    const QString& path = args[0];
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
