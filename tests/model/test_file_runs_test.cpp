// Runs of stored samples read in one go: the same blocks as ReadSample gives one by one,
// and the same refusals, with nothing handed out when any record of a run is missing;
// the same from an open file or a buffer of its bytes as by its path, and through a
// reader that shares another's device.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;

constexpr int kPasses = 7;

class SampleRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("runs.TST");
        SetUpTest(ctx_, {1, 4, 12});
        ASSERT_TRUE(CreateTestHeader(ctx_, path_));
        for (int k = 1; k <= kPasses; ++k) {
            FillPass(ctx_, k,
                     k % 2 ? QStringLiteral("加载-%1").arg(k) : QStringLiteral("p%1").arg(k));
            ASSERT_EQ(AppendSample(ctx_, path_), AppendStatus::Ok);
        }
    }

    // Sample k as ReadSample leaves it, in the order of the working boxes.
    std::vector<SampleBlock> OneByOne(int k) {
        AppContext read = ctx_;
        int n = k;
        EXPECT_EQ(ReadSample(read, path_, n), SampleReadStatus::Ok);
        std::vector<SampleBlock> blocks;
        for (int i = 0; i < read.WorkingBoxCount; ++i)
            blocks.push_back(read.SampleBlocks[static_cast<size_t>(
                read.WorkingBoxes[static_cast<size_t>(i)] - 1)]);
        return blocks;
    }

    // Runs at the start, in the middle and at the end hold the blocks of OneByOne.
    void CheckRuns(SampleRunReader& reader);

    QTemporaryDir dir_;
    QString path_;
    AppContext ctx_;
};

TEST_F(SampleRunTest, RunsHoldWhatReadSampleReads) {
    QByteArray bytes = FileBytes(path_);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SampleRunReader byPath(ctx_, path_);
    SampleRunReader fromBuffer(ctx_, buffer);
    SampleRunReader fromFile(ctx_, file);
    std::mutex turns;
    SampleRunReader sharingBuffer(fromBuffer, turns);
    SampleRunReader sharingPath(byPath, turns);
    for (SampleRunReader* reader : {&byPath, &fromBuffer, &fromFile, &sharingBuffer, &sharingPath})
        CheckRuns(*reader);
}

void SampleRunTest::CheckRuns(SampleRunReader& reader) {
    for (const auto& [first, count] :
         {std::pair{1, kPasses}, std::pair{3, 2}, std::pair{kPasses, 1}}) {
        std::vector<SampleBlock> blocks;
        std::vector<NoteText> notes;
        ASSERT_EQ(reader.Read(first, count, blocks), SampleReadStatus::Ok);
        ASSERT_EQ(reader.ReadNotes(first, count, notes), SampleReadStatus::Ok);
        std::vector<SampleBlock> expected;
        for (int k = first; k < first + count; ++k) {
            const std::vector<SampleBlock> one = OneByOne(k);
            expected.insert(expected.end(), one.begin(), one.end());
        }
        EXPECT_EQ(blocks, expected) << first << "+" << count;
        ASSERT_EQ(notes.size(), expected.size());
        for (size_t b = 0; b < notes.size(); ++b)
            EXPECT_EQ(notes[b], expected[b].SampleNote) << first << "+" << count << " block " << b;
    }
}

TEST_F(SampleRunTest, RunsNotWhollyInTheFileAreRefused) {
    SampleRunReader reader(ctx_, path_);
    const struct {
        int first;
        int count;
    } cases[] = {{0, 1},           {-3, 5},          {1, 0},          {1, -1},
                 {kPasses + 1, 1}, {kPasses - 1, 3}, {1, kPasses + 1}};
    for (const auto& c : cases) {
        std::vector<SampleBlock> blocks(2);
        std::vector<NoteText> notes(2);
        EXPECT_EQ(reader.Read(c.first, c.count, blocks), SampleReadStatus::OutOfFile)
            << c.first << "+" << c.count;
        EXPECT_EQ(reader.ReadNotes(c.first, c.count, notes), SampleReadStatus::OutOfFile);
        EXPECT_TRUE(blocks.empty());
        EXPECT_TRUE(notes.empty());
    }
    // A refusal leaves the reader able to read what is there.
    std::vector<SampleBlock> blocks;
    EXPECT_EQ(reader.Read(kPasses, 1, blocks), SampleReadStatus::Ok);
    EXPECT_EQ(blocks, OneByOne(kPasses));
}

TEST_F(SampleRunTest, AWorkingListThatCannotAddressTheBlocksIsRefused) {
    for (const auto& spoil : {+[](AppContext& c) { c.WorkingBoxes[1] = 0; },
                              +[](AppContext& c) { c.WorkingBoxes[2] = 17; },
                              +[](AppContext& c) { c.WorkingBoxCount = 17; },
                              +[](AppContext& c) { c.WorkingBoxCount = -1; }}) {
        AppContext bad = ctx_;
        spoil(bad);
        SampleRunReader reader(bad, path_);
        std::vector<SampleBlock> blocks;
        EXPECT_EQ(reader.Read(1, 1, blocks), SampleReadStatus::OutOfFile);
        EXPECT_TRUE(blocks.empty());
    }
}

TEST_F(SampleRunTest, NoFileWithoutData) {
    const QString empty = dir_.filePath("empty.TST");
    ASSERT_TRUE(WriteBytes(empty, {}));
    for (const QString& path : {QString(), dir_.filePath("missing.TST"), empty}) {
        SampleRunReader reader(ctx_, path);
        std::vector<SampleBlock> blocks;
        EXPECT_EQ(reader.Read(1, 1, blocks), SampleReadStatus::NoFile) << path.toStdString();
    }
    // An empty buffer, and one not open for reading.
    QByteArray none;
    QByteArray bytes = FileBytes(path_);
    QBuffer nothing(&none);
    ASSERT_TRUE(nothing.open(QIODevice::ReadOnly));
    QBuffer closed(&bytes);
    for (QBuffer* buffer : {&nothing, &closed}) {
        SampleRunReader reader(ctx_, *buffer);
        std::vector<SampleBlock> blocks;
        EXPECT_EQ(reader.Read(1, 1, blocks), SampleReadStatus::NoFile);
    }
}

TEST_F(SampleRunTest, ACutFileEndsTheRunsAtItsLastWholeRecord) {
    QByteArray bytes = FileBytes(path_);
    bytes.chop(1);  // the last record loses its last byte
    const QString cut = dir_.filePath("cut.TST");
    ASSERT_TRUE(WriteBytes(cut, bytes));
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    SampleRunReader byPath(ctx_, cut);
    SampleRunReader fromBuffer(ctx_, buffer);
    for (SampleRunReader* reader : {&byPath, &fromBuffer}) {
        std::vector<SampleBlock> blocks;
        EXPECT_EQ(reader->Read(1, kPasses, blocks), SampleReadStatus::OutOfFile);
        EXPECT_TRUE(blocks.empty());
        EXPECT_EQ(reader->Read(1, kPasses - 1, blocks), SampleReadStatus::Ok);
        EXPECT_EQ(blocks.size(), static_cast<size_t>((kPasses - 1) * 3));
    }
}

}  // namespace
}  // namespace zt
