#pragma once
// The command line of zt4610-boxsim: which boxes the line holds, their states, readings
// and faults, and how the line behaves.

#include <QCommandLineParser>
#include <QString>

#include "box_line.h"

namespace zt::sim {

// Declares every option on the parser (for --help as well).
void AddBoxSimOptions(QCommandLineParser& parser);
// Sets the line up from the parsed options; false with the reason for the first option
// that does not make sense.
[[nodiscard]] bool ConfigureLine(const QCommandLineParser& parser, BoxLine& line, QString* error);

}  // namespace zt::sim
