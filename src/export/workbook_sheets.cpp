#include "workbook_sheets.h"

#include <memory>
#include <vector>

#include "export_file.h"
#include "parallel_runs.h"
#include "workbook_rows.h"

namespace zt {
namespace {

// The rows of a run of samples, sample after sample, each sample's in the order of the
// sheets: made by the workers, handed over by the calling thread.
using RunRows = std::vector<WorkbookRow>;

// Adds the sheet of each working box with its head.
bool AddSheets(const AppContext& ctx, WorkbookSink& sink, DisplayModeCode mode) {
    const bool rosettes = mode == DisplayModeCode::Rosettes;
    const SheetWords words = TranslatedSheetWords();
    for (size_t i = 0; i < static_cast<size_t>(ctx.WorkingBoxCount); ++i) {
        const int box = WorkingBox(ctx, static_cast<int>(i));
        const BoxParams& params = ctx.BoxTable[static_cast<size_t>(box)];
        if (!sink.AddSheet(SheetName(box, words), rosettes) ||
            !sink.WriteRow(i, 0, SheetHead(box, params, mode, words)))
            return false;
    }
    return true;
}

// Hands every stored sample's row to every sheet.
ExportStatus FillRows(const AppContext& ctx, SampleRunReader& samples, WorkbookSink& sink,
                      DisplayModeCode mode, const StatusSink& status) {
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    // Rows go out in order within each sheet, which is all the constant-memory writer
    // asks for: every sample is read once and lands in all sheets.
    // A worker's runs come into the same rows, which keep their room.
    const auto make = [&](SheetRowMaker& maker, int, int, const std::vector<SampleBlock>& blocks,
                          RunRows& rows) {
        rows.resize(blocks.size());
        for (size_t k = 0; k < blocks.size(); ++k)
            maker.Make(k % n, blocks[k], rows[k]);
        return ExportStatus::Ok;
    };
    const auto take = [&](int first, int, RunRows& rows) {
        for (size_t k = 0; k < rows.size(); ++k)
            if (!sink.WriteRow(k % n, first + static_cast<int>(k / n), rows[k]))
                return ExportStatus::WriteFailed;
        return ExportStatus::Ok;
    };
    ProgressReporter progress(status, ctx.SampleCount);
    ParallelRuns<SheetRowMaker, RunRows> runs(ctx, samples, WorkersForRuns(0, ctx.SampleCount));
    return runs.Walk([&] { return std::make_unique<SheetRowMaker>(ctx, mode); }, make, take,
                     progress);
}

}  // namespace

ExportStatus FillSheets(const AppContext& ctx, WorkbookSink& sink, DisplayModeCode mode,
                        const StatusSink& status) {
    if (!AddSheets(ctx, sink, mode)) return ExportStatus::WriteFailed;
    SampleRunReader samples(ctx, ctx.TestFileName);
    return FillRows(ctx, samples, sink, mode, status);
}

ExportStatus FillSheets(const AppContext& ctx, QIODevice& testFile, WorkbookSink& sink,
                        DisplayModeCode mode, const StatusSink& status) {
    if (!AddSheets(ctx, sink, mode)) return ExportStatus::WriteFailed;
    SampleRunReader samples(ctx, testFile);
    return FillRows(ctx, samples, sink, mode, status);
}

}  // namespace zt
