#pragma once
// What zt4610 answers from its command line before it touches the window system.

#include <QString>
#include <QStringList>
#include <optional>

namespace zt {

// --help and --version print their text and give the exit status; any other command line
// (a FILE to open, Qt's own -platform or -style) is the application's and gives nothing.
[[nodiscard]] std::optional<int> AnswerWithoutWindow(int argc, char** argv);

// The FILE of the command line QApplication has left (its own options taken out), as an
// absolute path: the window changes its working folder, and a running program has
// another one. Empty without a FILE.
[[nodiscard]] QString FileArgument(const QStringList& arguments);

}  // namespace zt
