#include "csv_export.h"

#include "csv_rows.h"
#include "export_file.h"
#include "stored_samples.h"

namespace zt {
namespace {

// Rows are collected into pieces of about this size before they go to the file.
constexpr qsizetype kPieceSize = qsizetype{1} << 20;

ExportStatus WriteAllSamples(const AppContext& ctx, DisplayModeCode mode, ExportFile& out,
                             const StatusSink& status) {
    CsvRowMaker rows(ctx.BoxTable, mode);
    ProgressReporter progress(status, ctx.SampleCount);
    QByteArray piece;
    piece.reserve(kPieceSize * 2);
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    return ForEachStoredRun(
        ctx,
        [&](int first, int, const std::vector<SampleBlock>& blocks) {
            for (size_t k = 0; k < blocks.size(); ++k) {
                rows.Append(piece, first + static_cast<int>(k / n),
                            WorkingBox(ctx, static_cast<int>(k % n)), blocks[k]);
                if (piece.size() >= kPieceSize) {
                    out.Append(piece);
                    piece.clear();
                }
            }
            out.Append(piece);
            piece.clear();
            return out.Failed() ? ExportStatus::WriteFailed : ExportStatus::Ok;
        },
        progress);
}

}  // namespace

ExportStatus ExportCsv(const AppContext& ctx, const QString& path, DisplayModeCode mode, bool all,
                       const StatusSink& status) {
    if (!WorkingListValid(ctx)) return ExportStatus::ReadFailed;
    if (!MayReplace(path)) return ExportStatus::WriteFailed;
    ExportFile out(path);
    if (!out.Open()) return ExportStatus::WriteFailed;
    out.Append(CsvHeadLine());
    if (all) {
        const ExportStatus written = WriteAllSamples(ctx, mode, out, status);
        if (written != ExportStatus::Ok) return written;
    } else {
        CsvRowMaker rows(ctx.BoxTable, mode);
        QByteArray piece;
        for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
            const int b = WorkingBox(ctx, i);
            rows.Append(piece, ctx.CurrentSampleNo, b, ctx.SampleBlocks[static_cast<size_t>(b)]);
        }
        out.Append(piece);
    }
    if (!out.Commit()) return ExportStatus::WriteFailed;
    if (status) status(ExportDoneText());
    return ExportStatus::Ok;
}

}  // namespace zt
