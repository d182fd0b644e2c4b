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
    return std::clamp(StoredRunCount(sampleCount), 1, ExportWorkerCount(asked));
}

}  // namespace zt
