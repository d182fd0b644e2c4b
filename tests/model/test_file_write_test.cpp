// Appending and deleting samples, and what a failed write leaves behind.
#include "model/internal/test_file_write.h"

#include <gtest/gtest.h>

#include <QDir>

#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FileSizeLimit;
using testing::FillPass;
using testing::SetUpTest;
using testing::WriteBytes;

// Checks that appending and deleting samples either completes or leaves the stored test usable,
// with the count in the file and the count in memory in step. Record builds a file of three boxes
// and keeps its bytes in original, the reference against which the tests compare the file after
// each operation. Failures are provoked by a limit on file size, by paths that do not exist and by
// contexts whose count does not match the file. The last two tests cover the highest sample number
// and the reading of sample 0.
class TestFileWrite : public ::testing::Test {
  protected:
    // A test of boxes 1, 5 and 6 with `samples` passes stored.
    void Record(int samples) {
        // A failed ASSERT in here leaves only Record, not the test that called it.
        path = dir.filePath("t.TST");
        SetUpTest(ctx, {1, 5, 6});
        ASSERT_TRUE(CreateTestHeader(ctx, path));
        for (int k = 1; k <= samples; ++k) {
            FillPass(ctx, k, QStringLiteral("pass %1").arg(k));
            ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
        }
        original = FileBytes(path);
    }
    // The record of sample n, counted from 1: 825 bytes with the blocks of all three boxes. The 3
    // must match the number of boxes Record sets up.
    QByteArray RecordOf(const QByteArray& file, int n) const {
        return file.mid(SampleRecordOffset(3, n), SampleRecordSize(3));
    }
    QStringList FilesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    QString path;
    AppContext ctx;
    QByteArray original;
};

TEST_F(TestFileWrite, DeleteRebuildsTheFileWithoutTheSample) {
    struct Case {
        int stored;
        int k;
        std::vector<int> kept;  // old sample numbers, in their new order
    };
    const Case cases[] = {
        {5, 1, {2, 3, 4, 5}},
        {5, 2, {1, 3, 4, 5}},
        {5, 5, {1, 2, 3, 4}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        Record(c.stored);
        // An empty context is enough, since DeleteSample takes the state it needs from the file
        // and leaves the new count in app.
        AppContext app;
        ASSERT_TRUE(DeleteSample(app, path, c.k));
        EXPECT_EQ(app.SampleCount, c.stored - 1);
        const QByteArray after = FileBytes(path);
        // The offset of the record after the last kept one is the exact file length: 9505 + 4 *
        // 825 = 12805 with four kept, and the bare header of 9505 with none.
        ASSERT_EQ(after.size(), SampleRecordOffset(3, static_cast<int>(c.kept.size()) + 1));
        EXPECT_EQ(ReadSampleCount(path), c.stored - 1);
        // The header differs from the old one in the count only.
        const qint64 header = TestHeaderSize(3);
        // The count takes bytes 67 and 68, so the header is compared on both sides of it.
        EXPECT_EQ(after.left(67), original.left(67));
        EXPECT_EQ(after.mid(69, header - 69), original.mid(69, header - 69));
        // Later samples move down by one: after deleting 2 of 5, new sample 2 holds the bytes of
        // old sample 3.
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(RecordOf(after, static_cast<int>(i) + 1), RecordOf(original, c.kept[i]));
        EXPECT_EQ(FilesInFolder(), QStringList{"t.TST"});
        AppContext reread;
        EXPECT_EQ(ReadTestHeader(reread, path), TestFileStatus::Ok);
    }
}

TEST_F(TestFileWrite, DeleteRefusesNumbersOutsideTheFile) {
    Record(3);
    // Zero is refused here, although ReadSample takes it to mean the last sample.
    for (const int k : {0, -1, 4}) {
        EXPECT_FALSE(DeleteSample(ctx, path, k)) << k;
        EXPECT_EQ(FileBytes(path), original);
        EXPECT_EQ(ctx.SampleCount, 3);
    }
}

TEST_F(TestFileWrite, DeleteDropsBytesBeyondTheCount) {
    Record(2);
    QByteArray bytes = original;
    bytes.append(100, 'x');  // what a crash during an append leaves
    ASSERT_TRUE(WriteBytes(path, bytes));
    ASSERT_TRUE(DeleteSample(ctx, path, 2));
    // What remains is the header and record 1, 9505 + 825 = 10330 bytes. Only the low byte of the
    // count changes, from 2 to 1; the high byte is zero already.
    EXPECT_EQ(FileBytes(path), original.left(SampleRecordOffset(3, 2)).replace(67, 1, "\x01"));
}

TEST_F(TestFileWrite, FailedRebuildLeavesTheOriginalUntouched) {
    Record(6);
    {
        // Six samples make 14455 bytes, so the limit of 7227 is reached even before the 9505
        // header bytes are written. The block confines the limit to the two calls.
        FileSizeLimit full(static_cast<rlim_t>(original.size() / 2));
        EXPECT_FALSE(DeleteSample(ctx, path, 1));
        // With a changed parameter the rewrite would produce other bytes than the original, so a
        // partly replaced file could not pass the comparison below.
        ctx.BoxTable[1].GaugeFactor[0] = 2050;
        EXPECT_FALSE(CreateTestHeader(ctx, path));
    }
    EXPECT_EQ(FileBytes(path), original);
    EXPECT_EQ(FilesInFolder(), QStringList{"t.TST"});
    AppContext app;
    EXPECT_FALSE(DeleteSample(app, dir.filePath("none/t.TST"), 1));
}

TEST_F(TestFileWrite, FailedAppendKeepsTheCountInFileAndMemory) {
    Record(2);
    FillPass(ctx, 3, QStringLiteral("lost"));
    {
        // Only 100 of the record's 825 bytes fit under the limit, so the write breaks off inside
        // the record.
        FileSizeLimit full(static_cast<rlim_t>(original.size() + 100));
        EXPECT_EQ(AppendSample(ctx, path), AppendStatus::WriteFailed);
    }
    EXPECT_EQ(ctx.SampleCount, 2);
    // The count must not be raised before the whole record is stored; otherwise the file would
    // announce a third sample that is cut short.
    EXPECT_EQ(ReadSampleCount(path), 2);
    AppContext reread;
    EXPECT_EQ(ReadTestHeader(reread, path), TestFileStatus::Ok);
    EXPECT_EQ(reread.SampleCount, 2);
    // The next pass lands where the failed one would have.
    ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
    EXPECT_EQ(QFileInfo(path).size(), SampleRecordOffset(3, 4));
    EXPECT_EQ(LoadSampleNotes(ctx, path), (QStringList{"pass 1", "pass 2", "lost"}));
}

TEST_F(TestFileWrite, AppendRefusesWhatWouldBreakTheFile) {
    Record(2);
    AppContext full = ctx;
    full.SampleCount = kMaxSampleCount;
    // The file holds only two samples, yet the answer is Full and not WriteFailed: the limit on
    // the count is tested ahead of the match with the file.
    EXPECT_EQ(AppendSample(full, path), AppendStatus::Full);
    EXPECT_EQ(full.SampleCount, kMaxSampleCount);

    AppContext ahead = ctx;
    ahead.SampleCount = 5;  // the file holds two: a sixth would leave a hole
    EXPECT_EQ(AppendSample(ahead, path), AppendStatus::WriteFailed);

    AppContext gone = ctx;
    EXPECT_EQ(AppendSample(gone, dir.filePath("gone.TST")), AppendStatus::WriteFailed);
    // A refused append must not create the file as a side effect of opening it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone.TST")));

    EXPECT_EQ(FileBytes(path), original);
    EXPECT_EQ(ahead.SampleCount, 5);
    EXPECT_EQ(gone.SampleCount, 2);
}

TEST_F(TestFileWrite, TheLastSampleSlotIsUsableAndThenTheFileIsFull) {
    // One box keeps the file at 3221 + 32767 * 275 bytes (about 9 MB).
    path = dir.filePath("full.TST");
    SetUpTest(ctx, {0});
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Growing the file in one step stands in for 32766 appends: it now ends where the last
        // slot begins, at 3221 + 32766 * 275 = 9013871.
        ASSERT_TRUE(f.resize(SampleRecordOffset(1, kMaxSampleCount)));
    }
    ctx.SampleCount = kMaxSampleCount - 1;
    // The rewrite stores the raised count and keeps the bytes behind the header, so the append
    // finds a file long enough for its slot.
    ASSERT_TRUE(CreateTestHeader(ctx, path));
    FillPass(ctx, 7, QStringLiteral("last"));
    ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
    EXPECT_EQ(ctx.SampleCount, kMaxSampleCount);
    EXPECT_EQ(ReadSampleCount(path), kMaxSampleCount);
    EXPECT_EQ(AppendSample(ctx, path), AppendStatus::Full);
    EXPECT_EQ(QFileInfo(path).size(), SampleRecordOffset(1, kMaxSampleCount + 1));
    int n = 0;
    ASSERT_EQ(ReadSample(ctx, path, n), SampleReadStatus::Ok);
    // ReadSample replaces the 0 with the number of the sample it read.
    EXPECT_EQ(n, kMaxSampleCount);
    EXPECT_EQ(ctx.SampleBlocks[0].SampleNote.text(), QStringLiteral("last"));
}

TEST_F(TestFileWrite, ReadSampleZeroReadsTheLast) {
    Record(7);
    AppContext app;
    ASSERT_EQ(ReadTestHeader(app, path), TestFileStatus::Ok);
    app.WorkingBoxCount = BuildWorkingList(app);
    int n = 0;
    ASSERT_EQ(ReadSample(app, path, n), SampleReadStatus::Ok);
    EXPECT_EQ(n, 7);
    // The same pass number and note reproduce the blocks stored as sample 7, here compared for box
    // 5.
    FillPass(ctx, 7, QStringLiteral("pass 7"));
    EXPECT_EQ(app.SampleBlocks[5], ctx.SampleBlocks[5]);
}

}  // namespace
}  // namespace zt
