#pragma once
// What zt4610 answers from its command line before it touches the window system.

#include <optional>

namespace zt {

// --help and --version print their text and give the exit status; any other command line
// (a FILE to open, Qt's own -platform or -style) is the application's and gives nothing.
[[nodiscard]] std::optional<int> AnswerWithoutWindow(int argc, char** argv);

}  // namespace zt
