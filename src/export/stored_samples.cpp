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

}  // namespace zt
