// The test data file against its fixed layout: offsets, a hand-made file, round trips.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <bit>
#include <cstring>

#include "model/byte_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::SetUpTest;
using testing::WriteBytes;

// Pins the byte layout of the test data file by comparing the readers and writers with offsets
// spelled out as numbers and with a file assembled by hand. A file is a header of 79 bytes plus
// 3142 per working box, followed by one record per sample with 275 bytes per box. A fresh context
// is filled by ReadTestHeader, then BuildWorkingList, then ReadSample. Writing goes through
// CreateTestHeader first and then AppendSample, which advances the count in the context.
static_assert(std::endian::native == std::endian::little,
              "the hand-made file is built with memcpy");

TEST(TestFileLayout, PositionsAreComputedFromTheBoxCount) {
    EXPECT_EQ(TestHeaderSize(1), 3221);
    EXPECT_EQ(SampleRecordOffset(1, 1), 3221);
    EXPECT_EQ(SampleRecordOffset(1, 2), 3496);
    // Three boxes give 3 * 3142 + 79 = 9505 header bytes, and sample 1 starts right behind them.
    EXPECT_EQ(SampleRecordOffset(3, 1), 9505);
    EXPECT_EQ(SampleRecordSize(3), 825);
    // The old program's 1-based position N * ((n - 1) * 275 + 3142) + 80.
    for (const int boxes : {1, 2, 7, 16}) {
        for (const int n : {1, 2, 500, 32767}) {
            // The + 1 turns the 0-based offset into the 1-based position: one box and n = 2 give
            // 275 + 3142 + 80 = 3497, which is 3496 + 1.
            EXPECT_EQ(SampleRecordOffset(boxes, n) + 1,
                      qint64{boxes} * ((qint64{n} - 1) * 275 + 3142) + 80);
        }
    }
}

// One working box (box index 2) and two samples, every field put at its offset by hand.
struct HandMadeFile {
    // Everything starts as zero, so bytes 59 to 66, which no Put below touches, must also come out
    // as zero when the writers rebuild the file.
    QByteArray bytes = QByteArray(3221 + 2 * 275, '\0');
    BoxParams box;
    double balanceTime = 45678.5;
    double sampleTime[2] = {45678.75, 45679.125};

    HandMadeFile() {
        BoxRecords table{};
        SetDefaultParams(table);
        box = table[2];
        box.Status = 1;
        box.BoxNo = 2;
        // A nonzero byte in a reserved field shows whether reading and writing carry that field
        // along instead of clearing it.
        box.Reserved3[100] = 'r';
        Put(0, "ZT4610ZT4610v3.0ZTZT", 20);
        Put(20, "88888888", 8);
        Put(28, "head text            ", 21);
        const int16_t word = 0x1234, count = 2, boxes = 1;
        // Bit 2 of the mask stands for box index 2, so the mask, the box count of 1 and the Status
        // of table[2] agree.
        const uint32_t mask = 0x4, endMark = 0x5A5B5C5D;
        Put(49, &word, 2);
        Put(51, &balanceTime, 8);
        Put(67, &count, 2);
        Put(69, &boxes, 2);
        Put(71, &mask, 4);
        Put(75, BoxRecordBytes(box).constData(), 3142);
        Put(3217, &endMark, 4);
        PutSample(3221, sampleTime[0], "first", 1.5f);
        PutSample(3496, sampleTime[1], "second", -2.25f);
    }
    void Put(int at, const void* p, int n) { std::memcpy(bytes.data() + at, p, n); }
    // Writes one box's 275 bytes: box index at 0, time at 2, note at 10 padded with blanks to 21
    // bytes, and 61 floats from 31 on (31 + 61 * 4 = 275). Reading j is r * j, so a reading taken
    // from the wrong slot shows up as a wrong value.
    void PutSample(int at, double time, const char* note, float r) {
        const int16_t jh = 2;
        Put(at, &jh, 2);
        Put(at + 2, &time, 8);
        QByteArray text(note);
        text.append(21 - text.size(), ' ');
        Put(at + 10, text.constData(), 21);
        for (int j = 0; j < 61; ++j) {
            const float v = r * static_cast<float>(j);
            Put(at + 31 + 4 * j, &v, 4);
        }
    }
};

TEST(TestFileLayout, HandMadeFileReadsAndIsWrittenAgainByteForByte) {
    QTemporaryDir dir;
    const HandMadeFile made;
    ASSERT_EQ(made.bytes.mid(3217, 4), QByteArray("\x5D\x5C\x5B\x5A"));
    const QString path = dir.filePath("hand.TST");
    ASSERT_TRUE(WriteBytes(path, made.bytes));

    AppContext ctx;
    ASSERT_EQ(ReadTestHeader(ctx, path), TestFileStatus::Ok);
    EXPECT_EQ(ctx.SampleCount, 2);
    EXPECT_EQ(ctx.WorkingBoxCount, 1);
    EXPECT_EQ(ctx.BoxMask, 0x4u);
    EXPECT_EQ(ctx.HeaderWord, 0x1234);
    EXPECT_EQ(ctx.HeaderText.text(), QStringLiteral("head text"));
    EXPECT_EQ(ctx.BalanceTime, made.balanceTime);
    EXPECT_EQ(ctx.BoxTable[2], made.box);
    EXPECT_EQ(ctx.BoxTable[0].Status, 0);
    EXPECT_EQ(BuildWorkingList(ctx), 1);

    // ReadSample takes the number by reference and can change it, so it needs a variable and not a
    // literal.
    int n = 2;
    ASSERT_EQ(ReadSample(ctx, path, n), SampleReadStatus::Ok);
    EXPECT_EQ(ctx.SampleBlocks[2].SampleBox, 2);
    EXPECT_EQ(ctx.SampleBlocks[2].SampleTime, made.sampleTime[1]);
    // Sample 2 was built with r = -2.25, so reading 4 is -2.25 * 4 = -9, which a float holds
    // exactly.
    EXPECT_EQ(ctx.SampleBlocks[2].Readings[4], -9.0f);
    EXPECT_EQ(LoadSampleNotes(ctx, path), (QStringList{"first", "second"}));

    // Written again from memory by the writers, the same bytes come out.
    const QString again = dir.filePath("again.TST");
    const int16_t count = ctx.SampleCount;
    // The new file starts without samples, and AppendSample picks its slot from this count; left
    // at 2, the first append would aim at slot 3 of a file that has no record yet.
    ctx.SampleCount = 0;
    ASSERT_TRUE(CreateTestHeader(ctx, again));
    for (int k = 1; k <= count; ++k) {
        int m = k;
        // Sample k is read from the old file while ctx.SampleCount is still k - 1, so this works
        // only as long as ReadSample does not take its upper limit from the count in ctx.
        ASSERT_EQ(ReadSample(ctx, path, m), SampleReadStatus::Ok);
        ASSERT_EQ(AppendSample(ctx, again), AppendStatus::Ok);
    }
    EXPECT_EQ(FileBytes(again), made.bytes);
}

TEST(TestFileLayout, SamplesOfThreeBoxesRoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("three.TST");
    AppContext ctx;
    SetUpTest(ctx, {1, 4, 12});
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    EXPECT_EQ(QFileInfo(path).size(), 9505);
    for (int k = 1; k <= 5; ++k) {
        FillPass(ctx, k, QStringLiteral("加载-%1").arg(k));
        ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
        EXPECT_EQ(ctx.SampleCount, k);
    }
    // One record holds the blocks of all three boxes, 3 * 275 = 825 bytes, so five passes add 4125
    // bytes.
    EXPECT_EQ(QFileInfo(path).size(), 9505 + 5 * 825);
    EXPECT_EQ(ReadSampleCount(path), 5);

    AppContext back;
    ASSERT_EQ(ReadTestHeader(back, path), TestFileStatus::Ok);
    // BuildWorkingList returns the number of boxes it listed; the list has to be in place before
    // ReadSample fills the blocks of those boxes.
    back.WorkingBoxCount = BuildWorkingList(back);
    for (const int jh : {1, 4, 12})
        EXPECT_EQ(back.BoxTable[static_cast<size_t>(jh)], ctx.BoxTable[static_cast<size_t>(jh)]);
    for (int k = 1; k <= 5; ++k) {
        int n = k;
        ASSERT_EQ(ReadSample(back, path, n), SampleReadStatus::Ok);
        // Filling ctx again with the same pass number and note gives the blocks that were stored
        // for sample k, so ctx serves as the expected value.
        FillPass(ctx, k, QStringLiteral("加载-%1").arg(k));
        for (const int jh : {1, 4, 12})
            EXPECT_EQ(back.SampleBlocks[static_cast<size_t>(jh)],
                      ctx.SampleBlocks[static_cast<size_t>(jh)]);
    }
}

TEST(TestFileLayout, HeaderRewriteKeepsSamplesAndReservedFields) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.TST");
    AppContext ctx;
    SetUpTest(ctx, {0, 3});
    ctx.HeaderText.setText(QStringLiteral("保留"));
    ctx.HeaderWord = -3;
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    for (int k = 1; k <= 3; ++k) {
        FillPass(ctx, k, QString());
        ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
    }
    const QByteArray before = FileBytes(path);

    AppContext opened;
    ASSERT_EQ(ReadTestHeader(opened, path), TestFileStatus::Ok);
    opened.BoxTable[3].GaugeFactor[2] = 2110;  // a parameter change
    ASSERT_TRUE(CreateTestHeader(opened, path));
    const QByteArray after = FileBytes(path);

    ASSERT_EQ(after.size(), before.size());
    // Box 3 is the second working box, so its record starts at 75 + 3142 = 3217. GaugeFactor lies
    // 681 bytes into it, and element 2 is 8 bytes further, at 3906; only those four bytes may
    // differ.
    const qsizetype changed = 75 + 3142 + 681 + 2 * 4;
    EXPECT_EQ(after.left(changed), before.left(changed));
    EXPECT_EQ(after.mid(changed + 4), before.mid(changed + 4));
    EXPECT_NE(after.mid(changed, 4), before.mid(changed, 4));
    // The rewrite goes through a temporary copy, which must be gone afterwards.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.TST"});
}

TEST(TestFileLayout, HeaderThatCouldNotBeReadBackIsNotWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.TST");
    AppContext ctx;
    SetUpTest(ctx, {0, 3});
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    const QByteArray before = FileBytes(path);

    AppContext stale = ctx;
    // Boxes 0 and 3 are the only working ones, so a count of 3 contradicts the mask.
    stale.WorkingBoxCount = 3;
    EXPECT_FALSE(CreateTestHeader(stale, path));
    // Starting from ctx again removes the wrong count, so the second refusal comes from the mask
    // alone.
    stale = ctx;
    stale.BoxMask = 0xB;  // box 1 in the mask, its Status not 1
    EXPECT_FALSE(CreateTestHeader(stale, path));
    EXPECT_EQ(FileBytes(path), before);
}

TEST(TestFileLayout, NoteOfTheFieldWidthIsStoredWholeAndALongerOneCut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.TST");
    AppContext ctx;
    SetUpTest(ctx, {6});
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    const QString exact = QStringLiteral("一二三四五六七八九十a");  // 21 GBK bytes
    // The second note is 23 GBK bytes and loses its last two, which leaves exactly the first note.
    // The third shows that blanks at both ends do not survive, as the field itself is padded with
    // blanks.
    for (const QString& note : {exact, exact + "bc", QStringLiteral("  pad  ")}) {
        FillPass(ctx, 1, note);
        ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
    }
    EXPECT_EQ(LoadSampleNotes(ctx, path), (QStringList{exact, exact, "pad"}));
}

}  // namespace
}  // namespace zt
