#pragma once
// The file operations a crash test runs in its child process, as a script of short
// words: "a" appends a pass, "d<k>" deletes sample k, "h" rewrites the header with
// changed parameters, "c" saves the configuration with changed values. Each operation
// takes its state from the files, as the program does after a restart, and what it
// writes depends only on its place in the script, so a script resumed after a crash
// writes exactly what an uninterrupted one would.

#include <QString>
#include <QStringList>

namespace zt::reliability {

inline constexpr char kTestFileName[] = "test.TST";

[[nodiscard]] QString TestFilePath(const QString& folder);
[[nodiscard]] QString ConfigPath(const QString& folder);

// The first state of every script: a test of three boxes with three passes and a saved
// configuration.
[[nodiscard]] bool WriteStartFiles(const QString& folder);

// Runs word number `index` of a script on the files in folder; true when the model
// reported success.
[[nodiscard]] bool RunOperation(const QString& folder, const QString& word, int index);

}  // namespace zt::reliability
