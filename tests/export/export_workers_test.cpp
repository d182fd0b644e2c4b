// The text and CSV exports make their lines on worker threads and write them in the
// order of the file: whatever the number of workers, the bytes must be those of one
// worker, on a test whose notes and readings change from pass to pass, and a test file
// that fails in the middle must fail the export however many workers are reading it.
// Their device forms (from an open test file or a buffer, onto a file or a buffer) write
// the bytes of the path forms and fail where they fail.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <cmath>

#include "export/csv_export.h"
#include "export/parallel_runs.h"
#include "export/stored_samples.h"
#include "export/text_export.h"
#include "export_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

// More runs than the most workers have slots, the last one short.
constexpr int kPasses = (kSlotsPerWorker * kMaxExportWorkers + 1) * kSampleRun + 29;

// Timed sampling's numbered notes on most boxes; box 7 has Chinese notes of changing
// length, which make the text export measure its lines first. Readings differ on every
// pass and point, with fractions, negatives, halves, overflows and a NaN.
bool StoreVariedTest(AppContext& ctx, const QString& path) {
    SetUpBoxes(ctx, {0, 3, 7, 12, 15});
    DefineRosette(ctx.BoxTable[3], 0, 2, {1, 2, 3});
    DefineRosette(ctx.BoxTable[12], 4, 4, {5, 6, 7});
    ctx.BoxTable[15].Unbalanced[8] = 1;
    ctx.BoxTable[0].AlarmMode[1] = 1;
    ctx.BoxTable[0].AlarmLimit[1] = 2000;
    return StorePasses(ctx, path, kPasses, [](AppContext& c, int n) {
        for (int i = 0; i < c.WorkingBoxCount; ++i) {
            const int jh = WorkingBox(c, i);
            SampleBlock& b = c.SampleBlocks[static_cast<size_t>(jh)];
            b.SampleNote.setText(jh == 7 ? QString(n % 4 + 1, u'级') + QString::number(n)
                                         : QStringLiteral("定时采样-%1").arg(n));
            for (int j = 0; j < kBoxPoints; ++j)
                b.Readings[static_cast<size_t>(j)] =
                    static_cast<float>((n * 37 + j * 1013 + jh * 71) % 20000 - 10000) / 8;
        }
        if (n % 97 == 0) c.SampleBlocks[0].Readings[2] = kOverflowMark;
        if (n == kPasses / 2) c.SampleBlocks[15].Readings[5] = std::nanf("");
    });
}

class ExportWorkersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(StoreVariedTest(ctx_, dir_.filePath("varied.TST")));
        ctx_.DotString = QStringLiteral("0.000");
    }
    // The status sink's texts of the last export go to texts_.
    [[nodiscard]] QByteArray Exported(bool csv, Mode mode, int workers, bool all = true) {
        const QString out = dir_.filePath(csv ? "varied.csv" : "varied.TXT");
        texts_.clear();
        const ExportStatus status = csv ? ExportCsv(ctx_, out, mode, all, sink_, workers)
                                        : ExportText(ctx_, out, mode, all, sink_, workers);
        return status == ExportStatus::Ok ? FileBytes(out) : QByteArray();
    }
    // The device form from `source` onto `out`.
    [[nodiscard]] ExportStatus ExportedOnto(QIODevice& source, QIODevice& out, bool csv, Mode mode,
                                            int workers, bool all = true) {
        texts_.clear();
        return csv ? ExportCsv(ctx_, source, out, mode, all, sink_, workers)
                   : ExportText(ctx_, source, out, mode, all, sink_, workers);
    }

    QTemporaryDir dir_;
    AppContext ctx_;
    QStringList texts_;
    const StatusSink sink_ = [this](const QString& text) { texts_.append(text); };
};

TEST_F(ExportWorkersTest, AnyNumberOfWorkersWritesTheBytesOfOne) {
    for (const bool csv : {false, true}) {
        for (const Mode mode : {Mode::Strain, Mode::Stress, Mode::Measured, Mode::Rosettes}) {
            const QByteArray one = Exported(csv, mode, 1);
            ASSERT_GT(one.size(), kPasses * 100) << csv << static_cast<int>(mode);
            for (const int workers : {2, 3, 8})
                EXPECT_TRUE(Exported(csv, mode, workers) == one)
                    << (csv ? "CSV" : "text") << ", mode " << static_cast<int>(mode) << ", "
                    << workers << " workers";
        }
    }
}

TEST_F(ExportWorkersTest, TheDeviceFormsWriteTheBytesOfThePathForms) {
    const QByteArray stored = FileBytes(ctx_.TestFileName);
    const struct {
        bool csv;
        Mode mode;
        int workers;
        bool all;
    } cases[] = {{false, Mode::Strain, 1, true},  {false, Mode::Measured, 3, true},
                 {false, Mode::Stress, 2, true},  {false, Mode::Rosettes, 1, false},
                 {true, Mode::Strain, 2, true},   {true, Mode::Stress, 1, true},
                 {true, Mode::Rosettes, 3, true}, {true, Mode::Measured, 1, false}};
    for (const auto& c : cases) {
        const QByteArray expected = Exported(c.csv, c.mode, c.workers, c.all);
        ASSERT_FALSE(expected.isEmpty());
        const QStringList texts = texts_;  // the progress, then the end
        ASSERT_EQ(texts.back(), ExportDoneText());
        const std::string what = std::string(c.csv ? "CSV" : "text") + ", mode " +
                                 std::to_string(static_cast<int>(c.mode)) + ", " +
                                 std::to_string(c.workers) + " workers" + (c.all ? "" : ", one");
        // A buffer of the test file onto a buffer.
        QByteArray bytes = stored;
        QBuffer source(&bytes);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray made;
        QBuffer out(&made);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(ExportedOnto(source, out, c.csv, c.mode, c.workers, c.all), ExportStatus::Ok)
            << what;
        EXPECT_EQ(texts_, texts) << what;
        EXPECT_TRUE(made == expected) << what;
        // The test file open onto a file: the positioned writes and the cut of a file.
        QFile file(ctx_.TestFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QFile onto(dir_.filePath("onto.out"));
        ASSERT_TRUE(onto.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(ExportedOnto(file, onto, c.csv, c.mode, c.workers, c.all), ExportStatus::Ok)
            << what;
        EXPECT_EQ(texts_, texts) << what;
        onto.close();
        EXPECT_TRUE(FileBytes(onto.fileName()) == expected) << what;
    }
    EXPECT_TRUE(FileBytes(ctx_.TestFileName) == stored);
}

TEST_F(ExportWorkersTest, TheDeviceFormsFailWhereThePathFormsFail) {
    QByteArray cut = FileBytes(ctx_.TestFileName);
    cut.chop(3 * kSampleRun * ctx_.WorkingBoxCount * 100);
    QByteArray empty;
    for (QByteArray* bytes : {&cut, &empty}) {
        for (const bool csv : {false, true}) {
            for (const int workers : {1, 4}) {
                QBuffer source(bytes);
                ASSERT_TRUE(source.open(QIODevice::ReadOnly));
                QByteArray made;
                QBuffer out(&made);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                EXPECT_EQ(ExportedOnto(source, out, csv, Mode::Strain, workers),
                          ExportStatus::ReadFailed)
                    << csv << " " << workers << " " << bytes->size();
                EXPECT_FALSE(texts_.contains(ExportDoneText()));
            }
        }
    }
    // An output that cannot be written.
    QByteArray bytes = FileBytes(ctx_.TestFileName);
    QBuffer source(&bytes);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray made;
    QBuffer closed(&made);
    for (const bool csv : {false, true})
        EXPECT_EQ(ExportedOnto(source, closed, csv, Mode::Strain, 1), ExportStatus::WriteFailed);
}

// The file loses its last passes after the header was written: every worker count
// reports the read failure, and the earlier export stays as it was.
TEST_F(ExportWorkersTest, ATestCutShortFailsWithAnyNumberOfWorkers) {
    const QByteArray text = Exported(false, Mode::Strain, 1);
    const QByteArray csv = Exported(true, Mode::Strain, 1);
    QFile file(ctx_.TestFileName);
    ASSERT_TRUE(file.resize(file.size() - 3 * kSampleRun * ctx_.WorkingBoxCount * 100));
    for (const int workers : {1, 4}) {
        EXPECT_EQ(ExportText(ctx_, dir_.filePath("varied.TXT"), Mode::Strain, true, {}, workers),
                  ExportStatus::ReadFailed)
            << workers;
        EXPECT_EQ(ExportCsv(ctx_, dir_.filePath("varied.csv"), Mode::Strain, true, {}, workers),
                  ExportStatus::ReadFailed)
            << workers;
    }
    EXPECT_TRUE(FileBytes(dir_.filePath("varied.TXT")) == text);
    EXPECT_TRUE(FileBytes(dir_.filePath("varied.csv")) == csv);
}

// A test without working boxes has runs that hold nothing, and more of them wait for the
// writer: every worker count still walks every run, to the same progress and bytes.
TEST(ExportWorkersEmptyRunsTest, ATestWithoutWorkingBoxesWalksEveryRun) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppContext ctx;
    SetUpBoxes(ctx, {});
    // More runs than two or three workers have slots for runs of nothing, the last one
    // short.
    const int passes = 300 * kSampleRun + 7;
    ASSERT_TRUE(StorePasses(ctx, dir.filePath("empty.TST"), passes, [](AppContext&, int) {}));
    QStringList texts;
    const StatusSink sink = [&texts](const QString& text) { texts.append(text); };
    for (const bool csv : {false, true}) {
        const QString out = dir.filePath(csv ? "empty.csv" : "empty.TXT");
        const auto exported = [&](int workers) {
            texts.clear();
            const ExportStatus status =
                csv ? ExportCsv(ctx, out, Mode::Strain, true, sink, workers)
                    : ExportText(ctx, out, Mode::Strain, true, sink, workers);
            return status == ExportStatus::Ok ? FileBytes(out) : QByteArray();
        };
        const QByteArray one = exported(1);
        ASSERT_FALSE(one.isEmpty()) << csv;
        const QStringList progress = texts;
        ASSERT_GE(progress.size(), 2) << csv;
        EXPECT_EQ(progress[progress.size() - 2], ProgressText(passes, passes)) << csv;
        for (const int workers : {2, 3, 8}) {
            EXPECT_TRUE(exported(workers) == one) << csv << " " << workers;
            EXPECT_EQ(texts, progress) << csv << " " << workers;
        }
    }
}

}  // namespace
}  // namespace zt
