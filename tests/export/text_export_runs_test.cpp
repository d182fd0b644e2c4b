// A text export of many samples is read in runs and written box by box into places
// worked out beforehand: its bytes must be those of the plain walk, box after box and
// sample after sample, whatever the lengths of the notes and cells.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "export/export_file.h"
#include "export/stored_samples.h"
#include "export/text_export.h"
#include "export/text_lines.h"
#include "export_fixture.h"
#include "model/byte_io.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

// Several runs, the last one short, and lines enough that those of a box reach the file
// in more than one piece.
constexpr int kPasses = 17 * kSampleRun + 13;

// Stores kPasses passes in one write (AppendSample would flush each to the disk). Box 5
// has Chinese notes of three lengths, so the boxes' lines differ in length.
bool StoreManyPasses(AppContext& ctx, const QString& path) {
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Browsing;
    if (!CreateTestHeader(ctx, path)) return false;
    QByteArray bytes;
    ByteWriter out(bytes);
    for (int n = 1; n <= kPasses; ++n) {
        FillPass(ctx, n, QStringLiteral("pass %1").arg(n));
        ctx.SampleBlocks[5].SampleNote.setText(QString(n % 3 + 1, u'级') + QString::number(n));
        if (n % 10 == 0) ctx.SampleBlocks[0].Readings[2] = kOverflowMark;
        ctx.SampleBlocks[15].Readings[4] = static_cast<float>(n) / 7;
        for (int i = 0; i < ctx.WorkingBoxCount; ++i)
            WriteSampleBlock(out, ctx.SampleBlocks[static_cast<size_t>(WorkingBox(ctx, i))]);
    }
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size()) return false;
    file.close();
    ctx.SampleCount = kPasses;
    ctx.CurrentSampleNo = kPasses;
    return CreateTestHeader(ctx, path);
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

}  // namespace
}  // namespace zt
