#include "text_export.h"

#include <vector>

#include "export_file.h"
#include "stored_samples.h"
#include "text_lines.h"

namespace zt {
namespace {

void WriteSampleOnShow(const AppContext& ctx, DisplayModeCode mode, ExportFile& out) {
    TextLineMaker lines(mode, ctx.DotString);
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const auto b = static_cast<size_t>(WorkingBox(ctx, i));
        out.Append(TextBoxLine(static_cast<int>(b)));
        QByteArray line;
        lines.Append(line, ctx.BoxTable[b], ctx.SampleBlocks[b]);
        out.Append(line);
    }
}

// The file lists box after box, but every stored sample is read once for all boxes:
// the first box's lines go straight to the file, the others wait in memory until the
// walk is over.
ExportStatus WriteAllSamples(const AppContext& ctx, DisplayModeCode mode, ExportFile& out,
                             const StatusSink& status) {
    const int n = ctx.WorkingBoxCount;
    std::vector<QByteArray> later(static_cast<size_t>(std::max(0, n - 1)));
    for (QByteArray& lines : later)
        lines.reserve(qsizetype{ctx.SampleCount} * kValueLineSize);
    TextLineMaker lines(mode, ctx.DotString);
    if (n > 0) out.Append(TextBoxLine(WorkingBox(ctx, 0)));
    QByteArray first;
    const ExportStatus walked = ForEachStoredSample(
        ctx,
        [&](const AppContext& sample, int) {
            for (int i = 0; i < n; ++i) {
                const auto b = static_cast<size_t>(WorkingBox(sample, i));
                QByteArray& to = i == 0 ? first : later[static_cast<size_t>(i - 1)];
                lines.Append(to, sample.BoxTable[b], sample.SampleBlocks[b]);
            }
            out.Append(first);
            first.clear();
            return ExportStatus::Ok;
        },
        status);
    if (walked != ExportStatus::Ok) return walked;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            out.Append(TextBoxLine(WorkingBox(ctx, i)));
            QByteArray& boxLines = later[static_cast<size_t>(i - 1)];
            out.Append(boxLines);
            boxLines = QByteArray();
        }
        out.Append(TextSeparatorLine());
    }
    return ExportStatus::Ok;
}

}  // namespace

ExportStatus ExportText(const AppContext& ctx, const QString& path, DisplayModeCode mode, bool all,
                        const StatusSink& status) {
    if (!WorkingListValid(ctx)) return ExportStatus::ReadFailed;
    if (!MayReplace(path)) return ExportStatus::WriteFailed;
    ExportFile out(path);
    if (!out.Open()) return ExportStatus::WriteFailed;
    out.Append(TextHeadLine());
    if (all) {
        const ExportStatus written = WriteAllSamples(ctx, mode, out, status);
        if (written != ExportStatus::Ok) return written;
    } else {
        WriteSampleOnShow(ctx, mode, out);
    }
    if (!out.Commit()) return ExportStatus::WriteFailed;
    if (status) status(ExportDoneText());
    return ExportStatus::Ok;
}

}  // namespace zt
