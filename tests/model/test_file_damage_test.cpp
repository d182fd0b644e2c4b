// Damaged and odd test data files: refused as the read error, never read outside.
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>

#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model/test_header.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::PutI16;
using testing::PutU32;
using testing::SetUpTest;
using testing::WriteBytes;

// Each test starts from a newly written valid file for boxes 2 and 9 with four samples, and from a
// context that matches it. Tests then overwrite the file or damage a copy of its bytes.
class DamagedTestFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.filePath("t.TST");
        SetUpTest(ctx, {2, 9});
        ASSERT_TRUE(CreateTestHeader(ctx, path));
        // Each sample gets a note of its own, n1 to n4, so a list of notes shows which records
        // were reached.
        for (int k = 1; k <= 4; ++k) {
            FillPass(ctx, k, QStringLiteral("n%1").arg(k));
            ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
        }
        good = FileBytes(path);
    }
    QTemporaryDir dir;
    QString path;
    AppContext ctx;
    // Bytes of the intact file. Cases damage a copy, so one case's damage does not carry over into
    // the next.
    QByteArray good;
};

TEST_F(DamagedTestFile, EachDamageIsAReadError) {
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        bool countKept;  // SampleCount and records read before the fault stay in memory
    };
    // The end mark takes the last four bytes of the header, whose size depends on the number of
    // working boxes, here 2.
    const qsizetype endMark = TestHeaderSize(2) - 4;
    // The patches hit the sample count at 67, N at 69 and the box mask at 71. The good file has N
    // = 2 and mask 0x204 (bits 2 and 9), so an N of 3 or 1 disagrees with the bits. Mask 0x10004
    // also has two bits, 2 and 16: N still agrees and only the range is wrong. Count 5 claims one
    // sample more than the four stored.
    const Case cases[] = {
        {"marker", [](QByteArray& b) { b[27] = '9'; }, false},
        {"end mark", [&](QByteArray& b) { b[endMark + 1] = 0; }, true},
        {"N above mask", [](QByteArray& b) { PutI16(b, 69, 3); }, false},
        {"N below mask", [](QByteArray& b) { PutI16(b, 69, 1); }, false},
        {"N of 17", [](QByteArray& b) { PutI16(b, 69, 17); }, false},
        {"mask beyond box 15", [](QByteArray& b) { PutU32(b, 71, 0x10004); }, false},
        {"negative count", [](QByteArray& b) { PutI16(b, 67, -2); }, false},
        {"cut in the fixed part", [](QByteArray& b) { b.truncate(60); }, false},
        {"cut in the records", [](QByteArray& b) { b.truncate(3000); }, false},
        {"cut in the end mark", [&](QByteArray& b) { b.truncate(endMark + 2); }, false},
        {"cut in the last sample", [](QByteArray& b) { b.chop(1); }, true},
        {"count past the data", [](QByteArray& b) { PutI16(b, 67, 5); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(WriteBytes(path, bytes));
        AppContext read;
        // No case has a count of 99, so a count that was read can be told from one left alone.
        read.SampleCount = 99;
        read.WorkingBoxCount = 5;
        EXPECT_EQ(ReadTestHeader(read, path), TestFileStatus::ReadError);
        // Even a refused header must leave counts that can serve as loop bounds; the -2 of one
        // case must not reach SampleCount.
        EXPECT_TRUE(read.WorkingBoxCount >= 0 && read.WorkingBoxCount <= kBoxCount);
        EXPECT_GE(read.SampleCount, 0);
        if (c.countKept) {
            EXPECT_NE(read.SampleCount, 99);
            // SetUpTest gave box 9 values that differ from the defaults, so equality shows that
            // its record came from the file.
            EXPECT_EQ(read.BoxTable[9], ctx.BoxTable[9]);
        }
        // Nothing else accepts it either.
        AppContext del;
        // The delete has to refuse before it writes: the damaged bytes must still be on disk
        // unchanged.
        EXPECT_FALSE(DeleteSample(del, path, 1));
        EXPECT_EQ(FileBytes(path), bytes);
    }
}

TEST_F(DamagedTestFile, MissingOrEmptyFileFailsSilently) {
    for (const QString& p : {dir.filePath("none.TST"), QString()}) {
        EXPECT_FALSE(FileHasData(p));
        EXPECT_EQ(ReadTestHeader(ctx, p), TestFileStatus::NoData);
        int n = 3;
        EXPECT_EQ(ReadSample(ctx, p, n), SampleReadStatus::NoFile);
        EXPECT_EQ(ReadSampleCount(p), 0);
    }
    const QString empty = dir.filePath("empty.TST");
    ASSERT_TRUE(WriteBytes(empty, {}));
    EXPECT_FALSE(FileHasData(empty));
    EXPECT_EQ(ReadTestHeader(ctx, empty), TestFileStatus::NoData);
    EXPECT_TRUE(LoadSampleNotes(ctx, empty).isEmpty());
    EXPECT_FALSE(DeleteSample(ctx, empty, 1));
    // The counterpart to the refusals above: FileHasData does say yes to the intact file.
    EXPECT_TRUE(FileHasData(path));
}

TEST_F(DamagedTestFile, SampleNumbersOutsideTheFileReadNothing) {
    AppContext read;
    ASSERT_EQ(ReadTestHeader(read, path), TestFileStatus::Ok);
    read.WorkingBoxCount = BuildWorkingList(read);
    // A marker no sample holds: if a refused read touched block 2, the 77 would be gone.
    read.SampleBlocks[2].SampleBox = 77;
    struct Case {
        int n;
        int16_t count;
        SampleReadStatus status;
        int nAfter;
    };
    // An n of 0 or less means the last sample, and n is set to that number even when the read is
    // refused: -1 with count 9 becomes 9, which the four stored samples do not reach. 40000 does
    // not fit 16 bits; narrowed, it would turn into -25536 and wrongly pick the last sample.
    for (const Case c : {Case{5, 4, SampleReadStatus::OutOfFile, 5},
                         {40000, 4, SampleReadStatus::OutOfFile, 40000},
                         {0, 0, SampleReadStatus::OutOfFile, 0},  // no record 0 in the header
                         {-1, 9, SampleReadStatus::OutOfFile, 9}}) {
        read.SampleCount = c.count;
        int n = c.n;
        EXPECT_EQ(ReadSample(read, path, n), c.status) << c.n;
        EXPECT_EQ(n, c.nAfter);
        EXPECT_EQ(read.SampleBlocks[2].SampleBox, 77);
    }
    // A working list that names no box cannot index the blocks.
    read.SampleCount = 4;
    // Entries in the working list are 1-based, so 17 would mean block 16. The first entry stays
    // valid; the second alone must cause the refusal.
    read.WorkingBoxes[1] = 17;
    int n = 1;
    EXPECT_EQ(ReadSample(read, path, n), SampleReadStatus::OutOfFile);
}

TEST_F(DamagedTestFile, NotesStopAtTheEndOfAShortFile) {
    // The file now ends five bytes into sample 3, so that sample's note is not listed.
    ASSERT_TRUE(WriteBytes(path, good.left(SampleRecordOffset(2, 3) + 5)));
    EXPECT_EQ(LoadSampleNotes(ctx, path), (QStringList{"n1", "n2"}));
    AppContext none = ctx;
    // The number of notes is bounded by the context's count, not only by the file: with 0 the list
    // is empty although two whole samples are stored.
    none.SampleCount = 0;
    EXPECT_TRUE(LoadSampleNotes(none, path).isEmpty());
}

// A device that gives up on every read of more than a few bytes, as a failing disk may
// after the first sectors: the header's fixed part and end mark come, its records do not.
class FailingLongReads : public QBuffer {
  public:
    explicit FailingLongReads(QByteArray* bytes) : QBuffer(bytes) {}

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // The limit is the size asked for in one call, not the position: a read of exactly
        // kFixedHeaderSize still succeeds.
        return maxSize > kFixedHeaderSize ? -1 : QBuffer::readData(data, maxSize);
    }
};

// Records that cannot be read when they are adopted are a short header: the fixed part
// stays in memory, the table is left as it was, and the delete writes nothing.
TEST_F(DamagedTestFile, RecordsThatCannotBeReadLeaveTheTable) {
    QByteArray bytes = good;
    // Unbuffered passes the reader's own request sizes on to readData. Read-ahead would ask for
    // larger chunks, and then the fixed part would fail too.
    FailingLongReads device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    TestHeader parsed;
    // Parsing alone succeeds, so the fault can only show later, when the records are adopted.
    EXPECT_EQ(ParseTestHeader(device, parsed), HeaderCheck::Ok);

    AppContext read;
    // Marker values that the file does not hold: if a record were adopted, even in part, they
    // could be overwritten.
    read.BoxTable[2].Status = 7;
    read.BoxTable[9].GaugeFactor[0] = 1234;
    // Starts as Ok, so the ShortHeader expected below must have been set by the call.
    HeaderCheck check = HeaderCheck::Ok;
    EXPECT_EQ(ReadTestHeader(read, device, &check), TestFileStatus::ReadError);
    EXPECT_EQ(check, HeaderCheck::ShortHeader);
    EXPECT_EQ(read.SampleCount, 4);
    EXPECT_EQ(read.BoxMask, ctx.BoxMask);
    EXPECT_EQ(read.BoxTable[2].Status, 7);
    EXPECT_EQ(read.BoxTable[9].GaugeFactor[0], 1234);

    AppContext del;
    QByteArray out;
    QBuffer target(&out);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    // The device is not rewound after the calls above, so the delete has to find the header by
    // itself. It must fail before the first byte goes to the target.
    EXPECT_FALSE(DeleteSample(del, device, 1, target));
    EXPECT_TRUE(out.isEmpty());
}

// The readers on the bytes in memory (the fuzzers' way) leave what the readers of the
// path leave, for the whole file and for each way of cutting or damaging it.
TEST_F(DamagedTestFile, BytesInMemoryReadAsTheFile) {
    QByteArray badEnd = good;
    // Zeroes the last byte of the end mark and leaves everything before it intact.
    badEnd[static_cast<qsizetype>(TestHeaderSize(2)) - 1] = 0;
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"whole", good},
        {"empty", {}},
        {"fixed part only", good.left(kFixedHeaderSize)},
        {"inside a record", good.left(TestHeaderSize(2) - 100)},
        {"wrong end mark", badEnd},
        {"inside the last sample", good.left(SampleRecordOffset(2, 4) + 5)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        AppContext byPath;
        AppContext inMemory;
        // Both contexts start out fresh, so a difference in status or contents comes from the way
        // of reading alone.
        EXPECT_EQ(ReadTestHeader(inMemory, buffer), ReadTestHeader(byPath, path)) << c.what;
        EXPECT_EQ(inMemory.SampleCount, byPath.SampleCount) << c.what;
        EXPECT_EQ(inMemory.BoxMask, byPath.BoxMask) << c.what;
        EXPECT_EQ(inMemory.BoxTable, byPath.BoxTable) << c.what;
        // The lists are rebuilt on both sides even after a refused header, so that the sample
        // reads below start from equal states.
        inMemory.WorkingBoxCount = BuildWorkingList(inMemory);
        byPath.WorkingBoxCount = BuildWorkingList(byPath);
        // The first sample, the last, one past the end, and 0, which the call replaces with the
        // number of the last sample.
        for (const int k : {1, 4, 5, 0}) {
            int fromPath = k;
            int fromMemory = k;
            EXPECT_EQ(ReadSample(inMemory, buffer, fromMemory), ReadSample(byPath, path, fromPath))
                << c.what << ", sample " << k;
            EXPECT_EQ(fromMemory, fromPath);
            // Compared after refused reads too: a sample that is cut short must leave the same
            // blocks behind either way.
            EXPECT_EQ(inMemory.SampleBlocks, byPath.SampleBlocks) << c.what << ", sample " << k;
        }
        EXPECT_EQ(LoadSampleNotes(inMemory, buffer), LoadSampleNotes(byPath, path)) << c.what;
    }
}

}  // namespace
}  // namespace zt
