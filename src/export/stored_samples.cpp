#include "stored_samples.h"

#include "export_file.h"
#include "model/test_file.h"

namespace zt {

ExportStatus ForEachStoredRun(const AppContext& ctx, const RunVisitor& visit,
                              ProgressReporter& progress) {
    SampleRunReader reader(ctx, ctx.TestFileName);
    std::vector<SampleBlock> blocks;
    return ForEachRun(ctx.SampleCount, [&](int first, int count) {
        if (reader.Read(first, count, blocks) != SampleReadStatus::Ok)
            return ExportStatus::ReadFailed;
        const ExportStatus visited = visit(first, count, blocks);
        if (visited != ExportStatus::Ok) return visited;
        for (int s = first; s < first + count; ++s)
            progress.After(s);
        return ExportStatus::Ok;
    });
}

ExportStatus ForEachStoredSample(const AppContext& ctx, const SampleVisitor& visit,
                                 const StatusSink& status) {
    AppContext sample = ctx;
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    ProgressReporter progress(status, ctx.SampleCount);
    return ForEachStoredRun(
        ctx,
        [&](int first, int count, const std::vector<SampleBlock>& blocks) {
            // The reader has checked that the working list addresses SampleBlocks.
            for (int k = 0; k < count; ++k) {
                for (size_t i = 0; i < n; ++i)
                    sample.SampleBlocks[static_cast<size_t>(WorkingBox(ctx, static_cast<int>(i)))] =
                        blocks[static_cast<size_t>(k) * n + i];
                const ExportStatus visited = visit(sample, first + k);
                if (visited != ExportStatus::Ok) return visited;
            }
            return ExportStatus::Ok;
        },
        progress);
}

}  // namespace zt
