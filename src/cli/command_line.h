#pragma once
// The option handling every command shares: parsing with QCommandLineParser, the help
// of a command, and the one form of a usage error.

#include <QCommandLineOption>

#include "cli_command.h"

namespace zt::cli {

// -h, --help: every command has it, and the tool itself.
[[nodiscard]] QCommandLineOption HelpOption();

// An option taking a value; a default is set and named at the end of the description,
// so the help never disagrees with what a missing option means.
[[nodiscard]] QCommandLineOption ValueOption(const QStringList& names, const QString& description,
                                             const QString& valueName,
                                             const QString& defaultValue = {});

// The command run on its arguments (those after its name): --help, parse errors, the
// FILE argument, then the command itself.
[[nodiscard]] int RunCommand(const Command& command, const QStringList& args, Streams& io);

// The whole help of a command: synopsis, options with their defaults, what it does, its
// exit status.
[[nodiscard]] QString CommandHelp(const Command& command);

// "zt4610-tool NAME: why" and where to find the help, on err; the usage exit status.
int UsageError(const Command& command, const QString& why, Streams& io);

// Why a parser refused its arguments, naming the option as it was typed.
[[nodiscard]] QString ParseProblem(const QCommandLineParser& parser);

// Qt's list of the options a parser knows, without its usage line.
[[nodiscard]] QString OptionsText(const QCommandLineParser& parser);

}  // namespace zt::cli
