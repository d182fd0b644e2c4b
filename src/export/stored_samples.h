#pragma once
// The walk over every stored sample of the test file that both exports share.

#include <algorithm>
#include <functional>
#include <vector>

#include "export_progress.h"
#include "model/app_context.h"
#include "model/test_file.h"

namespace zt {

// The samples read from the file in one go: enough that reading costs little more than
// copying, few enough that a run of sixteen boxes (280 kB) is still in the processor's
// cache while its lines are made.
inline constexpr int kSampleRun = 64;

// Calls visit(first, count) for the runs of up to kSampleRun samples that cover samples
// 1..sampleCount in order, until one gives a result other than Ok.
template <typename Visit>
[[nodiscard]] ExportStatus ForEachRun(int sampleCount, const Visit& visit) {
    for (int first = 1; first <= sampleCount; first += kSampleRun) {
        const ExportStatus status = visit(first, std::min(kSampleRun, sampleCount - first + 1));
        if (status != ExportStatus::Ok) return status;
    }
    return ExportStatus::Ok;
}

// Handed each run of stored samples first..first+count-1: blocks holds count x
// WorkingBoxCount blocks, sample after sample, each sample's in the order of
// WorkingBoxes. A result other than Ok ends the walk.
using RunVisitor =
    std::function<ExportStatus(int first, int count, const std::vector<SampleBlock>& blocks)>;

// Reads stored samples 1..SampleCount of TestFileName in order, in runs of kSampleRun,
// each once for all the working boxes, and reports the progress of the samples of a run
// once it has been visited. The context itself is not touched, so its SampleBlocks
// still hold the sample on show afterwards. ReadFailed when a sample is not in the file:
// an export must not repeat the previous sample in its place.
[[nodiscard]] ExportStatus ForEachStoredRun(const AppContext& ctx, const RunVisitor& visit,
                                            ProgressReporter& progress);
// The same through a reader of the test file (on its path or an open device).
[[nodiscard]] ExportStatus ForEachStoredRun(const AppContext& ctx, SampleRunReader& samples,
                                            const RunVisitor& visit, ProgressReporter& progress);

}  // namespace zt
