#include "box_places.h"

#include <algorithm>

#include "parallel_runs.h"
#include "stored_samples.h"

namespace zt {
namespace {

constexpr qint64 kPageMask = 4095;
// Pieces small enough that the lines of all sixteen boxes stay in the processor's cache
// until they are written.
constexpr qsizetype kPieceSize = qsizetype{1} << 15;

// Where a box's lines go: its number line, its value lines, its hyphens.
struct BoxPlace {
    QByteArray number;  // the number line
    qint64 numberLine = 0;
    qint64 values = 0;
    qint64 valueSize = 0;
    qint64 written = 0;      // of the value lines so far
    qsizetype lineSize = 0;  // of every line, when the places follow from the first
    QByteArray pending;
};

class BoxPlaces {
  public:
    BoxPlaces(const AppContext& ctx, ExportFile& out) : ctx_(ctx), out_(out) {
        places_.resize(static_cast<size_t>(ctx.WorkingBoxCount));
        // Room for a piece and a run behind it, or for all lines of a short test: a
        // test of a few samples set aside 50 kB a box, fresh pages to clear every time.
        const qsizetype room = std::min(kPieceSize + qsizetype{kSampleRun} * 2 * kValueLineSize,
                                        qsizetype{ctx.SampleCount} * 2 * kValueLineSize);
        const std::array<QByteArray, kBoxCount> numbers = TextBoxLines();
        for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
            BoxPlace& p = (*this)[i];
            p.number = numbers[static_cast<size_t>(WorkingBox(ctx, i))];
            p.pending.reserve(room);
        }
    }

    [[nodiscard]] BoxPlace& operator[](int i) { return places_[static_cast<size_t>(i)]; }

    // Box after box behind what the file holds, each box's values of valueSize(i) bytes.
    template <typename Size>
    void Place(const Size& valueSize) {
        qint64 at = out_.Size();
        for (int i = 0; i < ctx_.WorkingBoxCount; ++i) {
            BoxPlace& p = (*this)[i];
            p.numberLine = at;
            p.values = at + p.number.size();
            p.valueSize = valueSize(i);
            at = p.values + p.valueSize + hyphens_.size();
        }
        end_ = at;
    }

    // Writes what is pending up to the last whole page of the file (all of it when
    // `last`): a page the kernel gets in two writes it first fills with zeros. False
    // when the lines would run past the box's place.
    [[nodiscard]] bool Flush(BoxPlace& p, bool last) {
        const qint64 from = p.values + p.written;
        if (p.written + p.pending.size() > p.valueSize) return false;
        const qint64 to = last ? from + p.pending.size() : (from + p.pending.size()) & ~kPageMask;
        if (to <= from) return true;
        const auto n = static_cast<qsizetype>(to - from);
        out_.WriteAt(from, QByteArray::fromRawData(p.pending.constData(), n));
        p.written += n;
        p.pending.remove(0, n);  // keeps its room for the next piece
        return true;
    }
    [[nodiscard]] bool FlushFull() {
        for (BoxPlace& p : places_)
            if (p.pending.size() >= kPieceSize && !Flush(p, false)) return false;
        return true;
    }

    // The rest of the values, the number lines and the hyphens; false when a box's lines
    // did not fill its place exactly.
    [[nodiscard]] bool Finish() {
        for (int i = 0; i < ctx_.WorkingBoxCount; ++i) {
            BoxPlace& p = (*this)[i];
            if (!Flush(p, true) || p.written != p.valueSize) return false;
            out_.WriteAt(p.numberLine, p.number);
            out_.WriteAt(p.values + p.valueSize, hyphens_);
        }
        // A walk before with other places may have written beyond the end.
        out_.Truncate(end_);
        return true;
    }

  private:
    const AppContext& ctx_;
    ExportFile& out_;
    const QByteArray hyphens_ = TextSeparatorLine();
    std::vector<BoxPlace> places_;
    qint64 end_ = 0;
};

// The lines of one box in a run of samples, made by a worker.
struct BoxLines {
    QByteArray bytes;
    qsizetype firstLine = -1;  // the size of the first line
    bool even = true;          // every line of that size
};
using RunLines = std::vector<BoxLines>;

// The lines of `count` samples of all working boxes, blocks as ForEachStoredRun hands
// them, made box by box in `made`.
void MakeRunLines(const AppContext& ctx, TextLineMaker& lines, int count,
                  const std::vector<SampleBlock>& blocks, RunLines& made) {
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    made.resize(n);
    // Room for the run's lines at once (kept for the next run): grown line by line, the
    // bytes moved a few times per box.
    const qsizetype room = qsizetype{count} * (kValueLineSize + kNoteColumn) + kNumberTextCapacity;
    for (BoxLines& m : made) {
        m.bytes.resize(0);  // keeps its room for the next run
        m.bytes.reserve(room);
        m.firstLine = -1;
        m.even = true;
    }
    lines.PrepareNotes(blocks);
    const SampleBlock* block = blocks.data();
    for (int k = 0; k < count; ++k) {
        for (size_t i = 0; i < n; ++i) {
            BoxLines& m = made[i];
            const qsizetype before = m.bytes.size();
            lines.Append(m.bytes, WorkingBox(ctx, static_cast<int>(i)), *block++);
            const qsizetype size = m.bytes.size() - before;
            if (m.firstLine < 0)
                m.firstLine = size;
            else if (size != m.firstLine)
                m.even = false;
        }
    }
}

}  // namespace

ExportStatus MeasureBoxes(const AppContext& ctx, SampleRunReader& samples, TextLineMaker& lines,
                          std::vector<qint64>& sizes) {
    const auto n = static_cast<size_t>(ctx.WorkingBoxCount);
    sizes.assign(n, 0);
    if (!lines.FixedCells()) {
        QByteArray line;
        const StatusSink noSink;
        ProgressReporter none(noSink, ctx.SampleCount);
        return ForEachStoredRun(
            ctx, samples,
            [&](int, int, const std::vector<SampleBlock>& blocks) {
                lines.PrepareNotes(blocks);
                for (size_t k = 0; k < blocks.size(); ++k) {
                    line.clear();
                    lines.Append(line, WorkingBox(ctx, static_cast<int>(k % n)), blocks[k]);
                    sizes[k % n] += line.size();
                }
                return ExportStatus::Ok;
            },
            none);
    }
    std::vector<NoteText> notes;
    return ForEachRun(ctx.SampleCount, [&](int first, int count) {
        if (samples.ReadNotes(first, count, notes) != SampleReadStatus::Ok)
            return ExportStatus::ReadFailed;
        lines.PrepareNotes(notes);
        for (size_t k = 0; k < notes.size(); ++k)
            sizes[k % n] += lines.LineSize(notes[k]);
        return ExportStatus::Ok;
    });
}

ExportStatus WriteBoxes(const AppContext& ctx, SampleRunReader& samples, const LineMakers& newMaker,
                        int workers, ExportFile& out, ProgressReporter& progress,
                        const std::vector<qint64>* sizes, bool& unsteady) {
    const int n = ctx.WorkingBoxCount;
    BoxPlaces places(ctx, out);
    if (sizes) places.Place([&](int i) { return (*sizes)[static_cast<size_t>(i)]; });
    bool placed = sizes != nullptr;
    bool exact = placed;  // the places fit every line, whatever its size
    unsteady = false;
    const auto take = [&](int first, int count, RunLines& made) {
        if (!placed && first == 1 && count == ctx.SampleCount) {
            // The whole test in one run: its lines give their own sizes, so a short test
            // whose notes differ needs no walk to measure them and none to write again.
            places.Place([&](int i) { return made[static_cast<size_t>(i)].bytes.size(); });
            placed = exact = true;
        } else if (!placed) {
            for (int i = 0; i < n; ++i)
                places[i].lineSize = made[static_cast<size_t>(i)].firstLine;
            places.Place([&](int i) { return ctx.SampleCount * places[i].lineSize; });
            placed = true;
        }
        for (int i = 0; i < n; ++i) {
            const BoxLines& lines = made[static_cast<size_t>(i)];
            BoxPlace& p = places[i];
            if (!exact && (!lines.even || lines.firstLine != p.lineSize)) {
                unsteady = true;
                return ExportStatus::ReadFailed;
            }
            p.pending.append(lines.bytes);
        }
        if (!places.FlushFull()) return ExportStatus::ReadFailed;
        return out.Failed() ? ExportStatus::WriteFailed : ExportStatus::Ok;
    };
    ParallelRuns<TextLineMaker, RunLines> runs(ctx, samples, workers);
    const ExportStatus walked = runs.Walk(
        newMaker,
        [&](TextLineMaker& lines, int, int count, const std::vector<SampleBlock>& blocks,
            RunLines& made) {
            MakeRunLines(ctx, lines, count, blocks, made);
            return ExportStatus::Ok;
        },
        take, progress);
    if (walked != ExportStatus::Ok) return walked;
    if (!placed) places.Place([](int) { return qint64{0}; });  // no samples stored
    return places.Finish() ? ExportStatus::Ok : ExportStatus::ReadFailed;
}

}  // namespace zt
