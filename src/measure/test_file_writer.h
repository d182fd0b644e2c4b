#pragma once
// The test file this program records into, held against a second writer (another window,
// a `zt4610-tool record` run) from the moment the program first writes it until it
// records into another file or ends. Two writers on one file would each count their own
// passes and overwrite the other's.

#include <QString>

namespace zt {

class OperatorPanel;

// Takes the writer lock of path unless this program holds it already; a lock held for
// another file is let go first. False, with the operator told which program and process
// hold the file, when another one does; true without a lock when the folder takes no
// lock file (the write then fails on its own).
[[nodiscard]] bool HoldTestFile(OperatorPanel& panel, const QString& path);

// Lets go of the lock held, if any. Every program that records calls it on its way out.
void ReleaseTestFile();

}  // namespace zt
