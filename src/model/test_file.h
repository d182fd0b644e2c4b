#pragma once
// The test data file (*.TST): a header with the records of the test's working boxes,
// then one sample record (a 275-byte block per working box) per stored pass. Every
// position is computed from the box count; the file is never read whole.
//
// These are the readers. The file is written only by TestDocument (test_document.h),
// which holds the writer lock; its writing functions are the model's own
// (internal/test_file_write.h).

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <vector>

#include "box_params.h"
#include "file_kind.h"
#include "sample_block.h"

namespace zt {

struct AppContext;
struct BoxSetup;
struct TestDocument;
enum class HeaderCheck;

inline constexpr int kMaxSampleCount = 32767;  // the header's count is 16-bit

// Byte offsets, 0-based.
[[nodiscard]] constexpr qint64 TestHeaderSize(int boxCount) {
    return 79 + qint64{boxCount} * kBoxRecordSize;
}
[[nodiscard]] constexpr qint64 SampleRecordSize(int boxCount) {
    return qint64{boxCount} * kSampleBlockSize;
}
// Where sample record n (1-based) begins.
[[nodiscard]] constexpr qint64 SampleRecordOffset(int boxCount, int n) {
    return TestHeaderSize(boxCount) + qint64{n - 1} * SampleRecordSize(boxCount);
}

enum class TestFileStatus {
    Ok,
    NoData,     // no such file, or an empty one: fail silently
    ReadError,  // the caller shows "读文件错误！" (information icon) and does not adopt it
};

// True when a regular file of that name exists and is not empty (a FIFO, a device or a
// file of /proc holds no data of a test).
[[nodiscard]] bool FileHasData(const QString& path);

// Reads the header into HeaderText, HeaderWord, BalanceTime, SampleCount, WorkingBoxCount,
// BoxMask and the records of the boxes in the mask (Status 0 for all others, 1 for
// them). Does not rebuild WorkingBoxes. A wrong marker or end mark, a box count that is
// not the number of boxes in the mask, a negative count, or a file shorter than its
// header and counted samples is a ReadError. On a ReadError what was read and sane stays
// in memory (a damaged end mark leaves the count and the records loaded); nothing out of
// range is ever stored. A path that is not a regular file, or cannot be opened, is a
// ReadError too; fault (when given) then says why, for the message.
[[nodiscard]] TestFileStatus ReadTestHeader(BoxSetup& boxes, TestDocument& doc, const QString& path,
                                            FileFault* fault = nullptr);
[[nodiscard]] TestFileStatus ReadTestHeader(AppContext& ctx, const QString& path,
                                            FileFault* fault = nullptr);
// The same on an open file or a buffer (the fuzzers read from memory): an empty device is
// NoData, and every other check is the path's. check (when given) says which one refused
// it, for the command-line check, which reads the header once for its verdict and its
// summary.
[[nodiscard]] TestFileStatus ReadTestHeader(AppContext& ctx, QIODevice& file,
                                            HeaderCheck* check = nullptr);

// The count stored in the header; 0 when the file is missing or too short.
[[nodiscard]] int16_t ReadSampleCount(const QString& path);
// The same on an open file or a buffer.
[[nodiscard]] int16_t ReadSampleCount(QIODevice& file);

enum class AppendStatus {
    Ok,
    Full,         // 32767 samples are stored already; nothing was written
    WriteFailed,  // missing file, no header, short file, a count on file other than
                  // SampleCount, or a failed write (or another program holds the file);
                  // count unchanged
};

enum class SampleReadStatus {
    Ok,
    NoFile,     // empty path, no such file, or an empty one: nothing read
    OutOfFile,  // the record is not (wholly) in the file, or n < 1: nothing read
};

// Reads sample record n into `blocks`, at the places of the boxes in WorkingBoxes; the
// other blocks stay as they were. n <= 0 means the last record: n is then set to
// sampleCount. Not checked against sampleCount.
[[nodiscard]] SampleReadStatus ReadSample(const BoxSetup& boxes, int sampleCount,
                                          const QString& path, int& n, SampleBlockArray& blocks);
// The same into SampleBlocks of ctx, with its SampleCount (the command-line tool's and
// the exports' reads, whose state is their own).
[[nodiscard]] SampleReadStatus ReadSample(AppContext& ctx, const QString& path, int& n);
// The same on an open file or a buffer; an empty one is NoFile.
[[nodiscard]] SampleReadStatus ReadSample(AppContext& ctx, QIODevice& file, int& n);

// Reads runs of stored samples from a file kept open, for walks over every sample (the
// exports): ReadSample opens the file and reads once per sample. The checks are those of
// ReadSample: NoFile for an empty path, a missing or empty file; OutOfFile when first < 1,
// count < 1, the working-box list cannot address SampleBlocks, or any record of the run
// is not wholly in the file. Nothing is handed out then.
class SampleRunReader {
  public:
    // Takes WorkingBoxCount and WorkingBoxes of ctx, as ReadSample would.
    SampleRunReader(const AppContext& ctx, const QString& path);
    // The same on an open file or a buffer, which must outlive the reader; an empty one is
    // NoFile. The path form reads through this one once it has opened its file.
    SampleRunReader(const AppContext& ctx, QIODevice& file);
    // Another reader of the device of `shared`, for another thread: the readers that
    // share `turns` take turns at the device only, each unpacking its runs by itself.
    SampleRunReader(const SampleRunReader& shared, std::mutex& turns);
    SampleRunReader(const SampleRunReader&) = delete;
    SampleRunReader& operator=(const SampleRunReader&) = delete;

    // Records first..first+count-1: count x WorkingBoxCount blocks, record after record,
    // each record's blocks in the order of WorkingBoxes.
    [[nodiscard]] SampleReadStatus Read(int first, int count, std::vector<SampleBlock>& blocks);
    // The same run, only the notes of its blocks.
    [[nodiscard]] SampleReadStatus ReadNotes(int first, int count, std::vector<NoteText>& notes);

  private:
    // Reads the records of the run into bytes_ and sizes `out` to one element a block;
    // `out` stays empty when the run is refused.
    template <typename T>
    [[nodiscard]] SampleReadStatus ReadRun(int first, int count, std::vector<T>& out);

    QFile file_;                   // of the path form
    QIODevice* device_ = nullptr;  // read from; none when there was no data
    std::mutex* turns_ = nullptr;  // held while device_ is read, when it is shared
    int boxCount_ = 0;
    bool listUsable_ = false;
    QByteArray bytes_;
};

// The notes of all SampleCount stored samples (of each record's first block), blanks
// trimmed, in sample order. Empty when SampleCount <= 0: the caller then leaves its list
// as it is; otherwise the caller replaces its list and selects the last entry.
[[nodiscard]] QStringList LoadSampleNotes(const AppContext& ctx, const QString& path);
// The same on an open file or a buffer.
[[nodiscard]] QStringList LoadSampleNotes(const AppContext& ctx, QIODevice& file);

}  // namespace zt
