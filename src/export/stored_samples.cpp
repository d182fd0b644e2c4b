#include "stored_samples.h"

#include "model/test_file.h"

namespace zt {

ExportStatus ForEachStoredSample(const AppContext& ctx, const SampleVisitor& visit,
                                 const StatusSink& status) {
    AppContext sample = ctx;
    ProgressReporter progress(status, ctx.SampleCount);
    for (int s = 1; s <= ctx.SampleCount; ++s) {
        int n = s;
        if (ReadSample(sample, ctx.TestFileName, n) != SampleReadStatus::Ok)
            return ExportStatus::ReadFailed;
        const ExportStatus visited = visit(sample, s);
        if (visited != ExportStatus::Ok) return visited;
        progress.After(s);
    }
    return ExportStatus::Ok;
}

}  // namespace zt
