#include "parallel_runs.h"

#include <algorithm>
#include <thread>

namespace zt {
namespace {

// The exports' own pool, which no other task holds. A walk that asks for more workers
// than it has threads still ends: the runs go to the workers in order as they start, and
// those that start late find none left.
class ExportPool : public QThreadPool {
  public:
    ExportPool() { setMaxThreadCount(kMaxExportWorkers); }
};

}  // namespace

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

QThreadPool& ExportThreads() {
    static ExportPool pool;
    return pool;
}

}  // namespace zt
