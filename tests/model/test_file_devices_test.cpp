// The writers' cores on open devices (the fuzzers' way) against the path forms that run
// them between a file and its temporary copy: the same result, the same state and the
// same bytes, for files the program accepts and files it refuses.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <array>
#include <span>

#include "model/file_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::PutI16;
using testing::SetUpTest;
using testing::WriteBytes;

// A buffer over its own copy of some bytes, open for reading or writing.
class Memory {
  public:
    explicit Memory(QByteArray bytes = {}, QIODevice::OpenMode mode = QIODevice::ReadOnly)
        : bytes_(std::move(bytes)), buffer_(&bytes_) {
        buffer_.open(mode);
    }
    QBuffer& device() { return buffer_; }
    const QByteArray& bytes() const { return bytes_; }

  private:
    QByteArray bytes_;
    QBuffer buffer_;
};

class WritersOnDevices : public ::testing::Test {
  protected:
    struct File {
        const char* what;
        QByteArray bytes;
    };

    void SetUp() override {
        path = dir.filePath("t.TST");
        SetUpTest(ctx, {1, 5, 6});
        ASSERT_TRUE(CreateTestHeader(ctx, path));
        headerOnly = FileBytes(path);
        for (int k = 1; k <= 4; ++k) {
            FillPass(ctx, k, QStringLiteral("pass %1").arg(k));
            ASSERT_EQ(AppendSample(ctx, path), AppendStatus::Ok);
        }
        good = FileBytes(path);
    }

    // Accepted ones first, then each way of being refused.
    std::vector<File> Files() const {
        QByteArray beyond = good;
        beyond.append(100, 'x');  // what a crash during an append leaves
        QByteArray marker = good;
        marker[27] = '9';
        QByteArray countPast = good;
        PutI16(countPast, 67, 5);
        return {
            {"four samples", good},
            {"bytes beyond the count", beyond},
            {"no samples", headerOnly},
            {"empty", {}},
            {"shorter than the count", good.left(60)},
            {"wrong marker", marker},
            {"cut in the records", good.left(3000)},
            {"count past the data", countPast},
        };
    }

    QTemporaryDir dir;
    QString path;
    AppContext ctx;
    QByteArray headerOnly;
    QByteArray good;
};

void ExpectSameState(const AppContext& inMemory, const AppContext& byPath) {
    EXPECT_EQ(inMemory.SampleCount, byPath.SampleCount);
    EXPECT_EQ(inMemory.WorkingBoxCount, byPath.WorkingBoxCount);
    EXPECT_EQ(inMemory.BoxMask, byPath.BoxMask);
    EXPECT_EQ(inMemory.BoxTable, byPath.BoxTable);
    EXPECT_EQ(inMemory.HeaderText, byPath.HeaderText);
    EXPECT_EQ(inMemory.HeaderWord, byPath.HeaderWord);
}

TEST_F(WritersOnDevices, DeleteWritesWhatThePathFormWrites) {
    for (const File& file : Files()) {
        SCOPED_TRACE(file.what);
        Memory source(file.bytes);
        ASSERT_TRUE(WriteBytes(path, file.bytes));
        EXPECT_EQ(ReadSampleCount(source.device()), ReadSampleCount(path));
        for (const int k : {-1, 0, 1, 2, 4, 5}) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(WriteBytes(path, file.bytes));
            AppContext byPath;
            const bool deletedByPath = DeleteSample(byPath, path, k);
            AppContext inMemory;
            Memory target({}, QIODevice::WriteOnly);
            EXPECT_EQ(DeleteSample(inMemory, source.device(), k, target.device()), deletedByPath);
            ExpectSameState(inMemory, byPath);
            // A refused delete leaves the file as it was and writes nothing.
            EXPECT_EQ(FileBytes(path), deletedByPath ? target.bytes() : file.bytes);
            EXPECT_EQ(target.bytes().isEmpty(), !deletedByPath);
            EXPECT_EQ(source.bytes(), file.bytes);
        }
    }
}

TEST_F(WritersOnDevices, HeaderRewriteWritesWhatThePathFormWrites) {
    AppContext changed = ctx;
    changed.BoxTable[5].GaugeFactor[2] = 2110;
    changed.HeaderWord = -3;
    AppContext stale = ctx;
    stale.BoxMask = 0x23;  // box 1 in the mask, its Status not 1
    for (const File& file : Files()) {
        SCOPED_TRACE(file.what);
        for (const AppContext* state : {&changed, &stale}) {
            ASSERT_TRUE(WriteBytes(path, file.bytes));
            const bool writtenByPath = CreateTestHeader(*state, path);
            Memory source(file.bytes);
            Memory target({}, QIODevice::WriteOnly);
            EXPECT_EQ(CreateTestHeader(*state, source.device(), target.device()), writtenByPath);
            EXPECT_EQ(writtenByPath, state == &changed);
            EXPECT_EQ(FileBytes(path), writtenByPath ? target.bytes() : file.bytes);
            EXPECT_EQ(target.bytes().isEmpty(), !writtenByPath);
        }
    }
    // A new file: nothing lies behind the header, as nothing lies in an empty buffer.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(CreateTestHeader(changed, path));
    Memory none;
    Memory target({}, QIODevice::WriteOnly);
    ASSERT_TRUE(CreateTestHeader(changed, none.device(), target.device()));
    EXPECT_EQ(FileBytes(path), target.bytes());
}

// The kernel's copy between two files and the read-and-write copy of any other pair give
// the same bytes at the target's position; a source that ends early is refused by both.
TEST(CopyRange, EveryPairOfDevicesCopiesTheSameBytes) {
    QTemporaryDir dir;
    const QByteArray source = "0123456789abcdef";
    ASSERT_TRUE(WriteBytes(dir.filePath("source"), source));
    const QByteArray before = "head:";
    for (const bool fromFile : {true, false}) {
        for (const bool toFile : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "from a file " << fromFile << ", to a file " << toFile);
            QFile inFile(dir.filePath("source"));
            ASSERT_TRUE(inFile.open(kReadFlags));
            Memory inMemory(source);
            QIODevice& in = fromFile ? static_cast<QIODevice&>(inFile) : inMemory.device();

            const QString outPath = dir.filePath("target");
            ASSERT_TRUE(WriteBytes(outPath, {}));
            QFile outFile(outPath);
            ASSERT_TRUE(outFile.open(kWriteFlags));
            Memory outMemory({}, QIODevice::WriteOnly);
            QIODevice& out = toFile ? static_cast<QIODevice&>(outFile) : outMemory.device();

            ASSERT_EQ(out.write(before), before.size());
            EXPECT_TRUE(CopyRange(in, 3, 10, out));
            EXPECT_TRUE(CopyRange(in, 0, 0, out));
            EXPECT_FALSE(CopyRange(in, 10, 7, out));
            outFile.close();
            const QByteArray copied = toFile ? FileBytes(outPath) : outMemory.bytes();
            EXPECT_EQ(copied.left(before.size() + 10), before + source.mid(3, 10));
        }
    }
}

// A read into the caller's room gives the bytes the read into a new array gives, on a
// file and on a buffer, wherever it starts and however far the device goes.
TEST(ReadAt, IntoRoomReadsWhatANewArrayReads) {
    QTemporaryDir dir;
    const QByteArray bytes = "0123456789abcdef";
    const QString path = dir.filePath("source");
    ASSERT_TRUE(WriteBytes(path, bytes));
    const struct {
        qint64 offset;
        qint64 n;
    } cases[] = {{0, 16}, {3, 5}, {12, 10}, {16, 4}, {20, 4}, {-1, 4}, {5, 0}};
    for (const bool fromFile : {true, false}) {
        QFile file(path);
        ASSERT_TRUE(file.open(kReadFlags));
        Memory memory(bytes);
        QIODevice& device = fromFile ? static_cast<QIODevice&>(file) : memory.device();
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "from a file " << fromFile << ", " << c.n << " bytes at " << c.offset);
            const QByteArray expected = ReadAt(device, c.offset, c.n);
            std::array<char, 32> room;
            room.fill('#');
            const qint64 got =
                ReadAt(device, c.offset, std::span(room.data(), static_cast<size_t>(c.n)));
            EXPECT_EQ(QByteArray(room.data(), got), expected);
            EXPECT_EQ(room[static_cast<size_t>(c.n)], '#');  // nothing written past the room
        }
    }
}

}  // namespace
}  // namespace zt
