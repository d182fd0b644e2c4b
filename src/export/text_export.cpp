#include "text_export.h"

#include <vector>

#include "box_places.h"
#include "export_file.h"
#include "parallel_runs.h"
#include "text_lines.h"

namespace zt {
namespace {

void WriteSampleOnShow(const AppContext& ctx, DisplayModeCode mode, ExportFile& out) {
    TextLineMaker lines(ctx.BoxTable, mode, ctx.DotString);
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = WorkingBox(ctx, i);
        out.Append(TextBoxLine(b));
        QByteArray line;
        lines.Append(line, b, ctx.SampleBlocks[static_cast<size_t>(b)]);
        out.Append(line);
    }
}

// The file lists box after box, but every stored sample is read once for all boxes and
// each line goes straight to its place in the file. The places are first taken from the
// first line of each box, which holds for the large tests of timed sampling (their notes
// keep their shape) and spares a walk; when a box has lines of another size, they are
// measured in a walk of their own and all written again.
ExportStatus WriteAllSamples(const AppContext& ctx, SampleRunReader& samples, DisplayModeCode mode,
                             int workers, ExportFile& out, const StatusSink& status) {
    ProgressReporter progress(status, ctx.SampleCount);
    const LineMakers newMaker = [&] {
        return std::make_unique<TextLineMaker>(ctx.BoxTable, mode, ctx.DotString);
    };
    bool unsteady = false;
    const ExportStatus written =
        WriteBoxes(ctx, samples, newMaker, workers, out, progress, nullptr, unsteady);
    if (!unsteady) return written;
    std::unique_ptr<TextLineMaker> measuring = newMaker();
    std::vector<qint64> sizes;
    const ExportStatus measured = MeasureBoxes(ctx, samples, *measuring, sizes);
    if (measured != ExportStatus::Ok) return measured;
    // The first worker goes on with the maker that has met the notes in the file's order.
    measuring->Rewind();
    const LineMakers goOn = [&] { return measuring ? std::move(measuring) : newMaker(); };
    return WriteBoxes(ctx, samples, goOn, workers, out, progress, &sizes, unsteady);
}

WriteExport TextWriter(const AppContext& ctx, DisplayModeCode mode, int workers,
                       const StatusSink& status) {
    return [&ctx, mode, workers, &status](SampleRunReader* samples, ExportFile& out) {
        out.Append(TextHeadLine());
        if (!samples) {
            WriteSampleOnShow(ctx, mode, out);
            return ExportStatus::Ok;
        }
        return WriteAllSamples(ctx, *samples, mode, ExportWorkerCount(workers), out, status);
    };
}

}  // namespace

ExportStatus ExportText(const AppContext& ctx, const QString& path, DisplayModeCode mode, bool all,
                        const StatusSink& status, int workers) {
    return ExportToPath(ctx, path, all, TextWriter(ctx, mode, workers, status), status);
}

ExportStatus ExportText(const AppContext& ctx, QIODevice& testFile, QIODevice& out,
                        DisplayModeCode mode, bool all, const StatusSink& status, int workers) {
    return ExportToDevice(ctx, testFile, out, all, TextWriter(ctx, mode, workers, status), status);
}

}  // namespace zt
