/*
 * Turns a refused writer lock into a warning on the panel; true means refused from the first
 * function but lock held from the second.
 */
#include "test_file_writer.h"

#include "measure_common.h"
#include "model/test_document.h"

namespace zt {

bool TellWriterRefusal(OperatorPanel& panel, const std::optional<TestFileLockRefusal>& heldBy) {
    if (!heldBy) return false;
    Tell(panel, TestFileLockRefusalText(*heldBy), MeasureTr("警告"), MsgIcon::Exclamation);
    return true;
}

bool HoldTestFile(OperatorPanel& panel, const QString& path) {
    return !TellWriterRefusal(panel, TestDocument::TakeWriterLock(path));
}

}  // namespace zt
