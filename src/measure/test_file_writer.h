#pragma once
// The operator's side of the test file's writer lock (model/test_document.h): the
// document refuses a write while another program records into the file (another window,
// a `zt4610-tool record` run), and the operation tells the operator who holds it. Two
// writers on one file would each count their own passes and overwrite the other's.

#include <QString>
#include <optional>

#include "model/test_file_lock.h"

namespace zt {

class OperatorPanel;

// Shows a writing method's refusal (which program and process hold the file) as a
// warning; true when there was one, and nothing was written.
[[nodiscard]] bool TellWriterRefusal(OperatorPanel& panel,
                                     const std::optional<TestFileLockRefusal>& heldBy);

// Takes the writer lock of path for this program (TestDocument::TakeWriterLock). False,
// with the operator told which program and process hold the file, when another one does.
[[nodiscard]] bool HoldTestFile(OperatorPanel& panel, const QString& path);

}  // namespace zt
