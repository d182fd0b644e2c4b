// zt4610-tool: inspects and checks the program's files, exports test files, and searches
// and records a box line from a terminal.
#include <QCoreApplication>
#include <QTextStream>

#include "cli_command.h"
#include "command_line.h"
#include "model/file_io.h"

namespace zt::cli {
namespace {

// One line per command, in the order of the help.
const Command* const kCommands[] = {
    &kInfoCommand, &kCheckCommand, &kDumpCommand, &kExportCommand, &kScanCommand, &kRecordCommand,
};

constexpr char kExitStatus[] = R"help(Exit status:
  0    the command did what was asked
  1    the file has problems, the request does not fit it, no box answered, or the
       recording did not run to its end
  2    wrong usage, a file that cannot be read or written, or a port that cannot be opened
  130  record was stopped by Ctrl-C or SIGTERM
)help";

// Compares whole names, case included, so "Info" or "inf" gives null; both callers turn that null
// into Unknown.
const Command* CommandNamed(const QString& name) {
    for (const Command* c : kCommands)
        if (name == QLatin1String(c->name)) return c;
    return nullptr;
}

// This parser owns only what stands before the command. In "zt4610-tool info --help" the word info
// ends option parsing, so --help stays a plain word and is handed on to the command.
void DeclareTool(QCommandLineParser& parser) {
    parser.addOption(HelpOption());
    parser.addOption(QCommandLineOption(QStringLiteral("version"),
                                        QStringLiteral("Show the version and exit.")));
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
                                 QStringLiteral("One of the commands below."));
    parser.setApplicationDescription(QStringLiteral(
        "The command-line companion of the ZT4610 static strain measurement system: it\n"
        "inspects, checks and exports its files, and searches and records a box line."));
    // The options after the command are the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

QString ToolHelp(const QCommandLineParser& parser) {
    QString text = QStringLiteral(
        "Usage: zt4610-tool COMMAND [options] [ARGUMENTS]\n"
        "  or:  zt4610-tool help COMMAND\n");
    text += OptionsText(parser) + QStringLiteral("\nCommands:\n");
    for (const Command* c : kCommands) {
        QString synopsis = QString::fromLatin1(c->name);
        if (c->file) synopsis += u' ' + QString::fromLatin1(c->file);
        // The name and its file are padded to 12 characters: "info FILE" has 9 and gets 3 blanks.
        // Both texts go into one arg call, so a percent sign in the first cannot be taken for the
        // place of the second.
        text += QStringLiteral("  %1 %2\n")
                    .arg(synopsis.leftJustified(12), QString::fromUtf8(c->summary));
    }
    text += QStringLiteral(
        "\nEvery command takes --help; 'zt4610-tool help COMMAND' shows the same help. Options\n"
        "take their value as '--name value' or '--name=value'; after '--' every argument is\n"
        "a file name, also one that begins with '-'.\n\n");
    return text + QString::fromLatin1(kExitStatus);
}

int Unknown(const QString& name, Streams& io) {
    io.err << "zt4610-tool: unknown command '" << name
           << "'\nTry 'zt4610-tool --help' for the list of commands.\n";
    return kExitUsage;
}

// help [COMMAND]
int Help(const QCommandLineParser& parser, const QStringList& rest, Streams& io) {
    if (rest.isEmpty()) {
        io.out << ToolHelp(parser);
        return kExitOk;
    }
    // The name is judged before the number of words, so "help foo bar" reports foo as unknown.
    const Command* c = CommandNamed(rest[0]);
    if (!c) return Unknown(rest[0], io);
    if (rest.size() > 1) return UsageError(*c, QStringLiteral("help takes one command"), io);
    io.out << CommandHelp(*c);
    return kExitOk;
}

int Run(const QStringList& argv, Streams& io) {
    QCommandLineParser parser;
    DeclareTool(parser);
    // parse only returns false on a wrong option, where process would end the program itself; the
    // code therefore travels back to main, which flushes the streams.
    if (!parser.parse(argv)) {
        io.err << "zt4610-tool: " << ParseProblem(parser)
               << "\nTry 'zt4610-tool --help' for the list of commands.\n";
        return kExitUsage;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        io.out << "zt4610-tool " << ZT4610_VERSION
               << "\nCopyright (C) 2026 the ZT4610 developers.\nLicensed under the MIT licence.\n";
        return kExitOk;
    }
    const QStringList words = parser.positionalArguments();
    // Asked before the test for a missing command: --help alone is a request, answered on stdout
    // with success, while no words at all is wrong usage and puts the same text on stderr.
    if (parser.isSet(QStringLiteral("help"))) return Help(parser, {}, io);
    if (words.isEmpty()) {
        io.err << ToolHelp(parser);
        return kExitUsage;
    }
    // "help" is not in kCommands, so it must be caught before the lookup. mid(1) drops the
    // command's name and leaves the command its own words.
    if (words[0] == u"help") return Help(parser, words.mid(1), io);
    const Command* c = CommandNamed(words[0]);
    return c ? RunCommand(*c, words.mid(1), io) : Unknown(words[0], io);
}

}  // namespace
}  // namespace zt::cli

int main(int argc, char** argv) {
    zt::IgnoreFileSizeSignal();
    // The application object must exist before arguments() is asked and before a command uses the
    // event loop.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    zt::cli::Streams io{out, err};
    const int code = zt::cli::Run(QCoreApplication::arguments(), io);
    // Text still buffered for stdout goes out before that for stderr; the destructors alone,
    // running in reverse order of declaration, would flush err first.
    out.flush();
    err.flush();
    return code;
}
