/*
 * Turns a Command entry and its arguments into a run, a help text or a usage error. RunCommand and
 * CommandHelp both build their parser through Declare, so the help lists the same options the
 * parse accepts. RunCommand parses, then answers --help, then counts the positional arguments, and
 * calls the command's own function once all of that has passed.
 */
#include "command_line.h"

namespace zt::cli {
namespace {

const QString kHelpName = QStringLiteral("help");

void Declare(const Command& command, QCommandLineParser& parser) {
    parser.addOption(HelpOption());
    command.declare(parser);
    if (command.file)
        parser.addPositionalArgument(QString::fromLatin1(command.file),
                                     QString::fromUtf8(command.fileHelp));
    parser.setApplicationDescription(QString::fromUtf8(command.summary));
}

}  // namespace

QCommandLineOption HelpOption() {
    return QCommandLineOption({QStringLiteral("h"), kHelpName},
                              QStringLiteral("Show this help and exit."));
}

// Qt's words for a parse error, in the form of the tool's other messages, with the
// option as it was typed.
QString ParseProblem(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Qt gives the name without its dashes, so they are put back by length: 'x' becomes '-x',
        // 'smaple' becomes '--smaple'.
        const QString& name = unknown.first();
        return QStringLiteral("unknown option '%1%2'")
            .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
    }
    QString text = parser.errorText();
    // Qt writes a full sentence; "Missing value after '--sample'." becomes "missing value after
    // '--sample'", to follow the colon in UsageError.
    if (text.endsWith(u'.')) text.chop(1);
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

QCommandLineOption ValueOption(const QStringList& names, const QString& description,
                               const QString& valueName, const QString& defaultValue) {
    if (defaultValue.isEmpty()) return QCommandLineOption(names, description, valueName);
    // "Seconds between passes (default: 10)." reads better than a default after the stop.
    QString text = description;
    // The stop is taken off and put back after the default: "0 to 9." with default 0 becomes "0 to
    // 9 (default: 0)."
    const bool sentence = text.endsWith(u'.');
    if (sentence) text.chop(1);
    text += QStringLiteral(" (default: %1)").arg(defaultValue);
    if (sentence) text += u'.';
    return QCommandLineOption(names, text, valueName, defaultValue);
}

QString OptionsText(const QCommandLineParser& parser) {
    const QString text = parser.helpText();
    // Cuts through the first line break, which ends Qt's usage line. Without a break indexOf gives
    // -1, and mid(0) keeps the whole text.
    return text.mid(text.indexOf(u'\n') + 1);
}

QString CommandHelp(const Command& command) {
    QCommandLineParser parser;
    Declare(command, parser);
    QString usage = QStringLiteral("Usage: zt4610-tool %1 [options]").arg(command.name);
    if (command.file) usage += u' ' + QString::fromLatin1(command.file);
    return usage + u'\n' + OptionsText(parser) + u'\n' + QString::fromUtf8(command.details) +
           QStringLiteral("\nExit status:\n") + QString::fromUtf8(command.exitStatus);
}

int UsageError(const Command& command, const QString& why, Streams& io) {
    io.err << "zt4610-tool " << command.name << ": " << why << "\nTry 'zt4610-tool help "
           << command.name << "' for its options.\n";
    return kExitUsage;
}

int RunCommand(const Command& command, const QStringList& args, Streams& io) {
    QCommandLineParser parser;
    Declare(command, parser);
    // The parser skips the first entry as the program name, so the command name stands in for it;
    // otherwise the first real argument would be lost.
    if (!parser.parse(QStringList{QString::fromLatin1(command.name)} + args))
        return UsageError(command, ParseProblem(parser), io);
    // Tested before the FILE count, so that --help works without a file.
    if (parser.isSet(kHelpName)) {
        io.out << CommandHelp(command);
        return kExitOk;
    }
    const QStringList files = parser.positionalArguments();
    const qsizetype wanted = command.file ? 1 : 0;
    if (files.size() < wanted)
        return UsageError(command, QStringLiteral("%1 is missing").arg(command.file), io);
    // files[wanted] is the first surplus argument: with one wanted and "a.TST b.TST" given, the
    // message names b.TST.
    if (files.size() > wanted)
        return UsageError(command, QStringLiteral("unexpected argument '%1'").arg(files[wanted]),
                          io);
    return command.run(parser, io);
}

}  // namespace zt::cli
