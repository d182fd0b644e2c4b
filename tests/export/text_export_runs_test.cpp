// A text export of many samples is read in runs and written into places taken from the
// first line of each box, or measured first when a box's lines change their size: its
// bytes must be those of the plain walk, box after box and sample after sample, whatever
// the lengths of the notes and cells.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "export/export_file.h"
#include "export/stored_samples.h"
#include "export/text_export.h"
#include "export/text_lines.h"
#include "export_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

// Several runs, the last one short, and lines enough that those of a box reach the file
// in more than one piece.
constexpr int kPasses = 17 * kSampleRun + 13;

// The note of box jh (0-based) in pass n of `passes`.
using NoteOf = QString (*)(int jh, int n, int passes);

QString SteadyNote(int, int n, int) {
    return QStringLiteral("pass %1").arg(n);
}
// Box 5 has Chinese notes of three lengths from the second pass on.
QString VaryingNote(int jh, int n, int passes) {
    return jh == 5 ? QString(n % 3 + 1, u'级') + QString::number(n) : SteadyNote(jh, n, passes);
}
// Box 15 has a longer note in one of the last passes.
QString LongerLateNote(int jh, int n, int passes) {
    return jh == 15 && n == passes - 3 ? QStringLiteral("加载完毕") : SteadyNote(jh, n, passes);
}
// Box 0 has a shorter note in the last passes than before.
QString ShorterLateNote(int jh, int n, int passes) {
    return jh == 0 && n < passes - 3 ? QStringLiteral("加载%1").arg(n) : SteadyNote(jh, n, passes);
}

// `passes` passes with the notes of `note`, overflows in box 0, fractions in box 15.
bool StoreManyPasses(AppContext& ctx, const QString& path, NoteOf note = VaryingNote,
                     int passes = kPasses) {
    return StorePasses(ctx, path, passes, [note, passes](AppContext& c, int n) {
        for (int i = 0; i < c.WorkingBoxCount; ++i) {
            const int jh = WorkingBox(c, i);
            c.SampleBlocks[static_cast<size_t>(jh)].SampleNote.setText(note(jh, n, passes));
        }
        if (n % 10 == 0) c.SampleBlocks[0].Readings[2] = kOverflowMark;
        c.SampleBlocks[15].Readings[4] = static_cast<float>(n) / 7;
    });
}

// The file as the plain walk writes it: each box, each sample read on its own.
QByteArray PlainExport(const AppContext& ctx, Mode mode) {
    QByteArray bytes = TextHeadLine();
    AppContext read = ctx;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = WorkingBox(ctx, i);
        bytes += TextBoxLine(b);
        for (int s = 1; s <= ctx.SampleCount; ++s) {
            int n = s;
            if (ReadSample(read, ctx.TestFileName, n) != SampleReadStatus::Ok) return {};
            bytes +=
                ReferenceValueLine(read.BoxTable[static_cast<size_t>(b)],
                                   read.SampleBlocks[static_cast<size_t>(b)], mode, ctx.DotString);
        }
        bytes += TextSeparatorLine();
    }
    return bytes;
}

TEST(TextExportRunsTest, ManyRunsComeOutAsThePlainWalkWritesThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppContext ctx;
    SetUpBoxes(ctx, {0, 5, 15});
    ctx.BoxTable[15].Unbalanced[7] = 1;
    ctx.BoxTable[15].BridgeMode[0] = 2;
    ASSERT_TRUE(StoreManyPasses(ctx, dir.filePath("many.TST")));
    const QString out = dir.filePath("many.TXT");
    const struct {
        Mode mode;
        const char* dotString;
    } cases[] = {
        {Mode::Strain, "0"},
        {Mode::Stress, "0"},
        {Mode::Measured, "0.00"},
        {Mode::Measured, "0.00元"},  // cells of varying width: lines made to be measured
    };
    for (const auto& c : cases) {
        ctx.DotString = QString::fromUtf8(c.dotString);
        ASSERT_EQ(ExportText(ctx, out, c.mode, true), ExportStatus::Ok);
        const QByteArray expected = PlainExport(ctx, c.mode);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_TRUE(FileBytes(out) == expected)
            << "mode " << static_cast<int>(c.mode) << ", DotString " << c.dotString;
    }
}

// The places are first taken from the first line of each box; a box whose lines change
// their size, early or late, longer or shorter, has all the lines written again. A test
// of one run (up to kSampleRun samples) is placed by the sizes of all its lines at once.
// The progress shown goes forward only, to the end.
TEST(TextExportRunsTest, NotesOfEveryShapeComeOutAsThePlainWalkWritesThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* what;
        NoteOf note;
    } cases[] = {{"steady", SteadyNote},
                 {"varying from the second pass", VaryingNote},
                 {"longer late", LongerLateNote},
                 {"shorter late", ShorterLateNote}};
    for (const int passes : {kPasses, kSampleRun + 1, kSampleRun, 5})
        for (const auto& c : cases) {
            AppContext ctx;
            SetUpBoxes(ctx, {0, 5, 15});
            ASSERT_TRUE(StoreManyPasses(ctx, dir.filePath("notes.TST"), c.note, passes));
            const QString out = dir.filePath("notes.TXT");
            QStringList shown;
            ASSERT_EQ(ExportText(ctx, out, Mode::Strain, true,
                                 [&](const QString& t) { shown.append(t); }),
                      ExportStatus::Ok);
            EXPECT_TRUE(FileBytes(out) == PlainExport(ctx, Mode::Strain))
                << c.what << ", " << passes;
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.takeLast(), ExportDoneText());
            const QString before = ProgressText(0, 1).chopped(3);  // what comes before "00%"
            std::vector<int> shares;
            for (const QString& text : shown) {
                ASSERT_TRUE(text.startsWith(before) && text.endsWith(u'%')) << text.toStdString();
                shares.push_back(text.mid(before.size()).chopped(1).toInt());
            }
            EXPECT_EQ(std::adjacent_find(shares.begin(), shares.end(), std::greater_equal<>()),
                      shares.end())
                << c.what;
            EXPECT_EQ(shares.back(), 100) << c.what;
        }
}

// Cells of a DotString with Chinese text around its digits are narrower in bytes for
// longer numbers. Sixteen boxes whose lines all shrink halfway through place the last
// box, at first, beyond where the file ends: what was written there must not remain.
TEST(TextExportRunsTest, LinesThatShrinkLeaveNothingBehindTheEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    constexpr int kCount = 400;
    ASSERT_TRUE(StorePasses(ctx, dir.filePath("shrink.TST"), kCount, [](AppContext& c, int n) {
        if (n < kCount / 2)
            for (SampleBlock& b : c.SampleBlocks)
                std::fill(b.Readings.begin(), b.Readings.end(), 5.0f);
    }));
    ctx.DotString = QStringLiteral("0元元元元元元元元元");
    const QString out = dir.filePath("shrink.TXT");
    ASSERT_EQ(ExportText(ctx, out, Mode::Measured, true), ExportStatus::Ok);
    EXPECT_TRUE(FileBytes(out) == PlainExport(ctx, Mode::Measured));
}

TEST(TextExportRunsTest, WithoutWorkingBoxesOnlyTheHeadLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppContext ctx;
    SetUpBoxes(ctx, {});
    ASSERT_TRUE(StoreTest(ctx, dir.filePath("none.TST"), 3));
    QStringList shown;
    ASSERT_EQ(ExportText(ctx, dir.filePath("none.TXT"), Mode::Strain, true,
                         [&](const QString& t) { shown.append(t); }),
              ExportStatus::Ok);
    EXPECT_EQ(FileBytes(dir.filePath("none.TXT")), TextHeadLine());
    EXPECT_EQ(shown.last(), QStringLiteral("处理文本结束."));
}

// The reporter skips making texts that cannot have changed; what it shows must be what
// making the text after every sample and dropping repeats shows.
TEST(ProgressReporterTest, ShowsEveryChangeOfThePercentageOnce) {
    for (const int count : {1, 2, 3, 7, 99, 199, 200, 201, 1101, 32767}) {
        QStringList shown;
        const StatusSink sink = [&](const QString& t) { shown.append(t); };
        ProgressReporter progress(sink, count);
        QStringList expected;
        for (int s = 1; s <= count; ++s) {
            progress.After(s);
            const QString text = ProgressText(s, count);
            if (expected.isEmpty() || expected.last() != text) expected.append(text);
        }
        EXPECT_EQ(shown, expected) << count;
    }
}

// A run's progress at once shows what the progress after each of its samples shows, for
// runs of any length, a walk that starts again from the first sample, and counts below
// the samples reported.
TEST(ProgressReporterTest, ARunShowsWhatItsSamplesShowOneByOne) {
    struct Case {
        int count;
        int run;
        int walks;
    };
    for (const Case c : {Case{1, 64, 1}, Case{7, 3, 1}, Case{199, 64, 1}, Case{201, 64, 2},
                         Case{1101, 64, 2}, Case{1101, 1, 1}, Case{32767, 64, 1},
                         Case{32767, 1000, 2}, Case{0, 64, 1}, Case{5, 64, 1}, Case{3, 2, 2}}) {
        const int samples = std::max(c.count, 5);
        QStringList byRun;
        QStringList bySample;
        const StatusSink runSink = [&](const QString& t) { byRun.append(t); };
        const StatusSink sampleSink = [&](const QString& t) { bySample.append(t); };
        ProgressReporter runs(runSink, c.count);
        ProgressReporter each(sampleSink, c.count);
        for (int walk = 0; walk < c.walks; ++walk) {
            for (int first = 1; first <= samples; first += c.run) {
                const int n = std::min(c.run, samples - first + 1);
                runs.AfterRun(first, n);
                for (int s = first; s < first + n; ++s)
                    each.After(s);
                ASSERT_EQ(byRun, bySample) << c.count << " " << c.run << " at " << first;
            }
        }
    }
}

}  // namespace
}  // namespace zt
