#pragma once
// Appending a finished pass to the test file, and telling the operator when it could not
// be stored: a pass is never lost silently.

#include "model/sample_block.h"

namespace zt {

struct BoxSession;

enum class StoreResult {
    Stored,
    Full,    // the file holds the most samples its count can say (32767)
    Failed,  // the file is gone, damaged or the disk refused the write
};

// Appends the blocks of the working boxes to TestFileName as the next sample (SampleCount
// grows on success only). On failure shows why; a timed run adds that it stops. The
// blocks are the pass's own: what the window shows meanwhile never reaches the file.
[[nodiscard]] StoreResult StorePass(BoxSession& s, const SampleBlockArray& blocks, bool timedRun);

}  // namespace zt
