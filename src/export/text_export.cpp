#include "text_export.h"

#include <algorithm>
#include <vector>

#include "export_file.h"
#include "model/test_file.h"
#include "stored_samples.h"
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

// The bytes of each working box's value lines, found from the notes alone where the
// cells are of fixed width, else by making the lines.
ExportStatus MeasureBoxes(const AppContext& ctx, TextLineMaker& lines, std::vector<qint64>& sizes) {
    const int n = ctx.WorkingBoxCount;
    sizes.assign(static_cast<size_t>(n), 0);
    if (!lines.FixedCells()) {
        QByteArray line;
        return ForEachStoredRun(ctx,
                                [&](int, int, const std::vector<SampleBlock>& blocks) {
                                    for (size_t k = 0; k < blocks.size(); ++k) {
                                        const int i = static_cast<int>(k % static_cast<size_t>(n));
                                        line.clear();
                                        lines.Append(line, WorkingBox(ctx, i), blocks[k]);
                                        sizes[static_cast<size_t>(i)] += line.size();
                                    }
                                    return ExportStatus::Ok;
                                },
                                {});
    }
    SampleRunReader reader(ctx, ctx.TestFileName);
    std::vector<NoteText> notes;
    return ForEachRun(ctx.SampleCount, [&](int first, int count) {
        if (reader.ReadNotes(first, count, notes) != SampleReadStatus::Ok)
            return ExportStatus::ReadFailed;
        for (size_t k = 0; k < notes.size(); ++k)
            sizes[k % static_cast<size_t>(n)] += lines.LineSize(notes[k]);
        return ExportStatus::Ok;
    });
}

constexpr qint64 kPageMask = 4095;

// Where each box's lines go: its number line, its value lines, its hyphens.
struct BoxPlace {
    qint64 numberLine = 0;
    qint64 values = 0;
    qint64 valueSize = 0;
    qint64 written = 0;  // of the value lines so far
    QByteArray pending;
};

// The file lists box after box, but every stored sample is read once for all boxes. The
// size of each box's lines is found first, so that all of them go straight to their
// place in the file as they are made: memory stays a few megabytes however large the
// test. A box whose lines do not come out at the size found (the test file changed
// meanwhile) fails the export.
ExportStatus WriteAllSamples(const AppContext& ctx, DisplayModeCode mode, ExportFile& out,
                             const StatusSink& status) {
    const int n = ctx.WorkingBoxCount;
    TextLineMaker lines(ctx.BoxTable, mode, ctx.DotString);
    std::vector<qint64> sizes;
    const ExportStatus measured = MeasureBoxes(ctx, lines, sizes);
    if (measured != ExportStatus::Ok) return measured;
    lines.Rewind();
    std::vector<BoxPlace> places(static_cast<size_t>(n));
    const QByteArray hyphens = TextSeparatorLine();
    qint64 at = out.Size();
    for (int i = 0; i < n; ++i) {
        BoxPlace& p = places[static_cast<size_t>(i)];
        p.numberLine = at;
        p.values = at + TextBoxLine(WorkingBox(ctx, i)).size();
        p.valueSize = sizes[static_cast<size_t>(i)];
        at = p.values + p.valueSize + hyphens.size();
    }
    // Writes what is pending up to the last whole page of the file (all of it at the
    // end): a page the kernel gets in two writes it first fills with zeros.
    const auto flush = [&](BoxPlace& p, bool last) {
        const qint64 from = p.values + p.written;
        if (p.written + p.pending.size() > p.valueSize) return false;
        const qint64 to = last ? from + p.pending.size() : (from + p.pending.size()) & ~kPageMask;
        if (to <= from) return true;
        const auto n = static_cast<qsizetype>(to - from);
        out.WriteAt(from, QByteArray::fromRawData(p.pending.constData(), n));
        p.written += n;
        p.pending.remove(0, n);  // keeps its room for the next piece
        return true;
    };
    // Pieces small enough that the lines of all sixteen boxes stay in the processor's
    // cache until they are written.
    constexpr qsizetype kPieceSize = qsizetype{1} << 15;
    for (BoxPlace& p : places)
        p.pending.reserve(kPieceSize + qsizetype{kSampleRun} * 2 * kValueLineSize);
    const ExportStatus walked = ForEachStoredRun(
        ctx,
        [&](int, int count, const std::vector<SampleBlock>& blocks) {
            const SampleBlock* block = blocks.data();
            for (int k = 0; k < count; ++k) {
                for (int i = 0; i < n; ++i)
                    lines.Append(places[static_cast<size_t>(i)].pending, WorkingBox(ctx, i),
                                 *block++);
            }
            for (BoxPlace& p : places)
                if (p.pending.size() >= kPieceSize && !flush(p, false))
                    return ExportStatus::ReadFailed;
            return out.Failed() ? ExportStatus::WriteFailed : ExportStatus::Ok;
        },
        status);
    if (walked != ExportStatus::Ok) return walked;
    for (int i = 0; i < n; ++i) {
        BoxPlace& p = places[static_cast<size_t>(i)];
        if (!flush(p, true) || p.written != p.valueSize) return ExportStatus::ReadFailed;
        out.WriteAt(p.numberLine, TextBoxLine(WorkingBox(ctx, i)));
        out.WriteAt(p.values + p.valueSize, hyphens);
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
