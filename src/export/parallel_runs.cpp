#include "parallel_runs.h"

#include <algorithm>

namespace zt {

int ExportWorkerCount(int asked) {
    if (asked > 0) return asked;
    const auto offered = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(offered, 1, kMaxExportWorkers);
}

}  // namespace zt
