#pragma once
// Appending a finished pass to the test file, and telling the operator when it could not
// be stored: a pass is never lost silently.

namespace zt {

struct BoxSession;

enum class StoreResult {
    Stored,
    Full,    // the file holds the most samples its count can say (32767)
    Failed,  // the file is gone, damaged or the disk refused the write
};

// Appends SampleBlocks of the working boxes to TestFileName as the next sample (SampleCount
// grows on success only). On failure shows why; a timed run adds that it stops.
[[nodiscard]] StoreResult StorePass(BoxSession& s, bool timedRun);

}  // namespace zt
