/*
 * Walks the stored samples by reading a run, visiting it, then reporting progress; the overload
 * without a reader makes one for the length of the walk.
 */
#include "stored_samples.h"

#include "export_file.h"

namespace zt {

ExportStatus ForEachStoredRun(const AppContext& ctx, const RunVisitor& visit,
                              ProgressReporter& progress) {
    SampleRunReader samples(ctx, ctx.TestFileName);
    return ForEachStoredRun(ctx, samples, visit, progress);
}

ExportStatus ForEachStoredRun(const AppContext& ctx, SampleRunReader& samples,
                              const RunVisitor& visit, ProgressReporter& progress) {
    // Shared by all runs, so a visitor must copy whatever it needs after returning.
    std::vector<SampleBlock> blocks;
    // 130 samples give runs (1, 64), (65, 64) and (129, 2); none give Ok without a read.
    return ForEachRun(ctx.SampleCount, [&](int first, int count) {
        if (samples.Read(first, count, blocks) != SampleReadStatus::Ok)
            return ExportStatus::ReadFailed;
        const ExportStatus visited = visit(first, count, blocks);
        if (visited != ExportStatus::Ok) return visited;
        progress.AfterRun(first, count);
        return ExportStatus::Ok;
    });
}

}  // namespace zt
