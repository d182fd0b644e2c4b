#include "parallel_runs.h"

#include <algorithm>
#include <thread>

namespace zt {

int ExportWorkerCount(int asked) {
    if (asked > 0) return asked;
    const auto offered = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(offered, 1, kMaxExportWorkers);
}

int WorkersForRuns(int asked, int sampleCount) {
    // One run is made on the calling thread without asking the machine's count (a read of
    // /sys each time).
    const int runs = StoredRunCount(sampleCount);
    return runs <= 1 ? 1 : std::min(runs, ExportWorkerCount(asked));
}

}  // namespace zt
