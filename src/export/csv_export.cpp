/*
 * Writes the CSV head line and then the rows, either of the sample held in the context or of all
 * stored samples. Both ExportCsv forms build their writer with CsvWriter and differ in the target
 * they pass it to; the writer chooses its path by whether it is given a sample reader. Stored
 * samples are turned into rows run by run on workers.
 */
#include "csv_export.h"

#include "csv_rows.h"
#include "export_file.h"
#include "parallel_runs.h"

namespace zt {
namespace {

ExportStatus WriteAllSamples(const AppContext& ctx, SampleRunReader& samples, DisplayModeCode mode,
                             int workers, ExportFile& out, const StatusSink& status) {
    ProgressReporter progress(status, ctx.SampleCount);
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    const CsvColumns columns(ctx, mode);
    ParallelRuns<CsvRowMaker, QByteArray> runs(ctx, samples, workers);
    // A row maker remembers the last time and note it converted, so makers are created through
    // this factory, while the columns are built once for all of them.
    return runs.Walk([&] { return std::make_unique<CsvRowMaker>(columns); },
                     [&](CsvRowMaker& rows, int first, int, const std::vector<SampleBlock>& blocks,
                         QByteArray& made) {
                         made.resize(0);  // keeps its room for the next run
                         // Blocks lie sample after sample, n boxes each: with first 51 and n 3,
                         // block 7 is sample 53 (51 + 7 / 3) and list place 1 (7 % 3), the second
                         // working box.
                         for (size_t k = 0; k < blocks.size(); ++k)
                             rows.Append(made, first + static_cast<int>(k / n),
                                         WorkingBox(ctx, static_cast<int>(k % n)), blocks[k]);
                         return ExportStatus::Ok;
                     },
                     [&](int, int, QByteArray& made) {
                         // Rows carry no file position, so the order in which runs arrive here is
                         // their order in the file.
                         out.Append(made);
                         return out.Failed() ? ExportStatus::WriteFailed : ExportStatus::Ok;
                     },
                     progress);
}

void WriteSampleOnShow(const AppContext& ctx, DisplayModeCode mode, ExportFile& out) {
    const CsvColumns columns(ctx, mode);
    CsvRowMaker rows(columns);
    QByteArray piece;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = WorkingBox(ctx, i);
        rows.Append(piece, ctx.CurrentSampleNo, b, ctx.SampleBlocks[static_cast<size_t>(b)]);
    }
    out.Append(piece);
}

WriteExport CsvWriter(const AppContext& ctx, DisplayModeCode mode, int workers,
                      const StatusSink& status) {
    // ctx and status are held by reference, so both must outlive the writer; mode and workers are
    // copies.
    return [&ctx, mode, workers, &status](SampleRunReader* samples, ExportFile& out) {
        out.Append(CsvHeadLine());
        if (!samples) {
            WriteSampleOnShow(ctx, mode, out);
            return ExportStatus::Ok;
        }
        return WriteAllSamples(ctx, *samples, mode, ExportWorkerCount(workers), out, status);
    };
}

}  // namespace

ExportStatus ExportCsv(const AppContext& ctx, const QString& path, DisplayModeCode mode, bool all,
                       const StatusSink& status, int workers) {
    return ExportToPath(ctx, path, all, CsvWriter(ctx, mode, workers, status), status);
}

ExportStatus ExportCsv(const AppContext& ctx, QIODevice& testFile, QIODevice& out,
                       DisplayModeCode mode, bool all, const StatusSink& status, int workers) {
    return ExportToDevice(ctx, testFile, out, all, CsvWriter(ctx, mode, workers, status), status);
}

}  // namespace zt
