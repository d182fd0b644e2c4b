// check FILE: validates a test data file or a configuration file.
#include "cli_command.h"
#include "file_checks.h"
#include "file_report.h"

namespace zt::cli {
namespace {

// PrintCheck calls this once the problem list is empty. Kinds other than ConfigFile read as test
// data files here.
QString KindName(FileKind kind) {
    return kind == FileKind::ConfigFile ? QStringLiteral("configuration file")
                                        : QStringLiteral("test data file");
}

// Declare calls this pointer without a null test, so a command with no options of its own still
// supplies a function.
void DeclareCheck(QCommandLineParser&) {}

// constFirst needs an argument to be there: RunCommand has already refused a call without FILE,
// because the table entry names one. Without a report the status is kExitNoFile.
int RunCheck(const QCommandLineParser& parser, Streams& io) {
    const QString path = parser.positionalArguments().constFirst();
    const std::optional<FileReport> report = JudgeGivenFile(path, io.err);
    return report ? PrintCheck(path, *report, io) : kExitNoFile;
}

}  // namespace

int PrintCheck(const QString& path, const FileReport& report, Streams& io) {
    if (report.problems.isEmpty()) {
        io.out << path << ": valid " << KindName(report.probe.kind) << "\n";
        return kExitOk;
    }
    PrintProblems(path, report.problems, io.err);
    return kExitProblems;
}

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
