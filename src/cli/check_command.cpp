// check FILE: validates a test data file or a configuration file.
#include "cli_command.h"
#include "file_checks.h"

namespace zt::cli {
namespace {

QString KindName(FileKind kind) {
    return kind == FileKind::ConfigFile ? QStringLiteral("configuration file")
                                        : QStringLiteral("test data file");
}

void DeclareCheck(QCommandLineParser&) {}

int RunCheck(const QCommandLineParser& parser, Streams& io) {
    const QString path = parser.positionalArguments().constFirst();
    FileProbe probe;
    if (!ProbeFile(path, probe, io.err)) return kExitNoFile;
    const QStringList problems = FileProblems(path, probe);
    if (problems.isEmpty()) {
        io.out << path << ": valid " << KindName(probe.kind) << "\n";
        return kExitOk;
    }
    for (const QString& line : problems)
        io.err << path << ": " << line << "\n";
    return kExitProblems;
}

}  // namespace

const Command kCheckCommand{
    "check",
    "FILE",
    kEitherFileHelp,
    "Checks a test data file or a configuration file.",
    R"help(The kind of file is judged by its bytes, never by its name. A valid file gives one line
on stdout, "FILE: valid test data file" or "FILE: valid configuration file"; a file with
problems gives one line per problem on stderr.
)help",
    kFileVerdictExitStatus,
    DeclareCheck,
    RunCheck};

}  // namespace zt::cli
