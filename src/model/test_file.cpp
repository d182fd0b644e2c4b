#include "test_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cstring>

#include "app_context.h"
#include "byte_io.h"
#include "file_io.h"
#include "internal/test_file_write.h"
#include "test_header.h"

namespace zt {
namespace {

constexpr qint64 kNoteOffsetInBlock = 10;

// The working-box list as far as it can address SampleBlocks; nothing when it cannot.
bool WorkingListUsable(const BoxSetup& boxes) {
    if (boxes.WorkingBoxCount < 0 || boxes.WorkingBoxCount > kBoxCount) return false;
    for (int i = 0; i < boxes.WorkingBoxCount; ++i) {
        const int b = boxes.WorkingBoxes[static_cast<size_t>(i)];
        if (b < 1 || b > kBoxCount) return false;
    }
    return true;
}

QByteArray CountBytes(int16_t count) {
    QByteArray bytes;
    ByteWriter(bytes).I16(count);
    return bytes;
}

// Records errno of the call that just failed; false, for the caller to return.
bool WriteFault(FileFault* fault, const QString& path) {
    NoteFault(fault, path, FileAction::Write, errno);
    return false;
}

QByteArray RecordBytes(const BoxSetup& boxes, const SampleBlockArray& blocks) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(SampleRecordSize(boxes.WorkingBoxCount)));
    ByteWriter out(bytes);
    for (int i = 0; i < boxes.WorkingBoxCount; ++i) {
        const int b = boxes.WorkingBoxes[static_cast<size_t>(i)];
        WriteSampleBlock(out, blocks[static_cast<size_t>(b - 1)]);
    }
    return bytes;
}

// The records of the boxes in mask, read from behind the fixed part in one read onto the
// stack and unpacked into the table; Status 0 for every other box. False, with the table
// as it was, when they are no longer wholly in the file.
bool AdoptRecords(BoxSetup& boxes, uint32_t mask, int boxCount, QIODevice& file) {
    std::array<char, kBoxCount * kBoxRecordSize> room;  // every byte is read before use
    const std::span<char> bytes(room.data(), static_cast<size_t>(boxCount) * kBoxRecordSize);
    if (ReadAt(file, kFixedHeaderSize, bytes) != static_cast<qint64>(bytes.size())) return false;
    ByteReader records(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (int i = 0; i < kBoxCount; ++i) {
        BoxParams& box = boxes.BoxTable[static_cast<size_t>(i)];
        box.Status = 0;
        if ((mask >> i) & 1u) {
            (void)ReadBoxRecord(records, box);  // every field of the record
            // The records of the mask are the test's boxes, whatever their bytes say:
            // every later position and rewrite depends on that.
            box.Status = 1;
        }
    }
    return true;
}

// What a parsed header of file leaves in memory, as ReadTestHeader describes it; the
// check, or ShortHeader when the records the parse found can no longer be read whole (the
// file shrank, or a read failed).
HeaderCheck AdoptHeader(BoxSetup& boxes, TestDocument& doc, HeaderCheck check, const TestHeader& h,
                        QIODevice& file) {
    if (check == HeaderCheck::NoData) return check;
    if (h.FixedPartRead) {
        doc.HeaderText = h.HeaderText;
        doc.HeaderWord = h.HeaderWord;
        boxes.BalanceTime = h.BalanceTime;
        doc.SampleCount = h.SampleCount;
        boxes.WorkingBoxCount = h.BoxCount;
        boxes.BoxMask = h.BoxMask;
    }
    if (h.RecordsInFile && !AdoptRecords(boxes, h.BoxMask, h.BoxCount, file))
        return HeaderCheck::ShortHeader;
    return check;
}

TestFileStatus StatusOf(HeaderCheck check) {
    if (check == HeaderCheck::NoData) return TestFileStatus::NoData;
    return check == HeaderCheck::Ok ? TestFileStatus::Ok : TestFileStatus::ReadError;
}

// The sample record n of an open file or a buffer into blocks, as ReadSample describes it.
SampleReadStatus ReadSampleFrom(const BoxSetup& boxes, int sampleCount, QIODevice& file, int& n,
                                SampleBlockArray& blocks) {
    if (file.size() == 0) return SampleReadStatus::NoFile;
    if (n <= 0) n = sampleCount;
    if (n < 1 || !WorkingListUsable(boxes)) return SampleReadStatus::OutOfFile;
    std::array<char, kBoxCount * kSampleBlockSize> room;  // every byte is read before use
    const std::span<char> bytes(room.data(),
                                static_cast<size_t>(SampleRecordSize(boxes.WorkingBoxCount)));
    if (ReadAt(file, SampleRecordOffset(boxes.WorkingBoxCount, n), bytes) !=
        static_cast<qint64>(bytes.size()))
        return SampleReadStatus::OutOfFile;
    ByteReader in(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (int i = 0; i < boxes.WorkingBoxCount; ++i) {
        const int b = boxes.WorkingBoxes[static_cast<size_t>(i)];
        (void)ReadSampleBlock(in, blocks[static_cast<size_t>(b - 1)]);
    }
    return SampleReadStatus::Ok;
}

// Whatever lies behind a header of that size on source, copied to the position of target.
bool CopyBehindHeader(QIODevice& source, qint64 headerSize, QIODevice& target) {
    const qint64 behind = source.size() - headerSize;
    return behind <= 0 || CopyRange(source, headerSize, behind, target);
}

// The header a delete of sample k writes, judged on the device the records are then
// copied from (it says where they lie), with what it holds adopted as ReadTestHeader
// adopts it. Nothing when the header is refused, k is not one of its samples, or the
// state it leaves could not be written back.
std::optional<QByteArray> HeaderWithoutSample(BoxSetup& boxes, TestDocument& doc, QIODevice& source,
                                              int k) {
    TestHeader h;
    if (AdoptHeader(boxes, doc, ParseTestHeader(source, h), h, source) != HeaderCheck::Ok)
        return {};
    if (k < 1 || k > doc.SampleCount) return {};
    return BuildTestHeader(boxes, doc, static_cast<int16_t>(doc.SampleCount - 1));
}

// The records of source before and after record k, behind the header already on target.
bool CopyAllButSample(const BoxSetup& boxes, int count, int k, QIODevice& source,
                      QIODevice& target) {
    const int n = boxes.WorkingBoxCount;
    const qint64 before = SampleRecordOffset(n, k) - TestHeaderSize(n);
    const qint64 after = SampleRecordOffset(n, count + 1) - SampleRecordOffset(n, k + 1);
    return CopyRange(source, TestHeaderSize(n), before, target) &&
           CopyRange(source, SampleRecordOffset(n, k + 1), after, target);
}

}  // namespace

bool FileHasData(const QString& path) {
    const PathState state = ProbePath(path);
    return state.kind == PathKind::Regular && state.size != 0;
}

TestFileStatus ReadTestHeader(BoxSetup& boxes, TestDocument& doc, const QString& path,
                              FileFault* fault) {
    QFile file;
    TestHeader h;
    HeaderCheck check = OpenTestFile(file, path, h);
    if (check == HeaderCheck::CannotOpen) {
        if (fault) *fault = h.fault;
        return TestFileStatus::ReadError;
    }
    if (check == HeaderCheck::Ok) check = ParseTestHeader(file, h);
    return StatusOf(AdoptHeader(boxes, doc, check, h, file));
}

TestFileStatus ReadTestHeader(AppContext& ctx, const QString& path, FileFault* fault) {
    return ReadTestHeader(ctx, ctx, path, fault);
}

TestFileStatus ReadTestHeader(AppContext& ctx, QIODevice& file, HeaderCheck* check) {
    TestHeader h;
    const HeaderCheck found = AdoptHeader(ctx, ctx, ParseTestHeader(file, h), h, file);
    if (check) *check = found;
    return StatusOf(found);
}

bool CreateTestHeader(const BoxSetup& boxes, const TestDocument& doc, const QString& path,
                      FileFault* fault) {
    const std::optional<QByteArray> header = BuildTestHeader(boxes, doc, doc.SampleCount);
    if (!header) return false;
    // QSaveFile renames its copy over whatever has the name: never over a device or FIFO.
    const PathState target = ProbePath(path);
    if (!MayWriteTo(target)) {
        NoteFault(fault, path, FileAction::Write, target.error, target.kind);
        return false;
    }
    // The header is rewritten in a copy of the whole file that replaces the original only
    // once it is on disk: a crash then leaves the old header or the new one. Writing in
    // place would be cheaper, but a torn write of a 3142-byte record would leave a box
    // with half old, half new parameters and no way to tell.
    QSaveFile out(path);
    if (!out.open(kWriteFlags) || out.write(*header) != header->size()) {
        NoteFaultText(fault, path, FileAction::Write, out.errorString());
        return false;
    }
    if (target.kind == PathKind::Regular) {
        QFile old;
        if (!OpenRegularFile(old, path, kReadFlags, fault)) return false;
        if (!CopyBehindHeader(old, header->size(), out)) return WriteFault(fault, path);
    }
    if (out.commit()) return true;
    NoteFaultText(fault, path, FileAction::Write, out.errorString());
    return false;
}

bool CreateTestHeader(const AppContext& ctx, QIODevice& source, QIODevice& target) {
    const std::optional<QByteArray> header = BuildTestHeader(ctx, ctx, ctx.SampleCount);
    return header && target.write(*header) == header->size() &&
           CopyBehindHeader(source, header->size(), target);
}

int16_t ReadSampleCount(const QString& path) {
    QFile file;
    if (!OpenRegularFile(file, path, kReadFlags, nullptr)) return 0;
    return ReadSampleCount(file);
}

int16_t ReadSampleCount(QIODevice& file) {
    // A buffer complains of every seek past its end; a file that short holds no count.
    if (file.size() < kSampleCountOffset + 2) return 0;
    std::array<char, 2> bytes;
    if (ReadAt(file, kSampleCountOffset, bytes) != 2) return 0;
    return ByteReader(bytes.data(), 2).I16();
}

AppendStatus AppendSample(const BoxSetup& boxes, TestDocument& doc, const QString& path,
                          const SampleBlockArray& blocks, FileFault* fault) {
    if (doc.SampleCount >= kMaxSampleCount) return AppendStatus::Full;
    if (doc.SampleCount < 0 || !WorkingListUsable(boxes) || path.isEmpty())
        return AppendStatus::WriteFailed;
    QFile file;
    if (!OpenRegularFile(file, path, kWriteFlags | QIODevice::ReadWrite | QIODevice::ExistingOnly,
                         fault))
        return AppendStatus::WriteFailed;
    const int16_t next = static_cast<int16_t>(doc.SampleCount + 1);
    const qint64 offset = SampleRecordOffset(boxes.WorkingBoxCount, next);
    // A file that does not hold the samples counted so far, or counts others, is not the
    // file in memory (another writer got at it): writing there would leave a hole the
    // count points across, or overwrite that writer's samples.
    if (file.size() < offset ||
        ReadAt(file, kSampleCountOffset, 2) != CountBytes(doc.SampleCount)) {
        NoteFaultText(fault, path, FileAction::Write,
                      QCoreApplication::translate("zt::TestFile",
                                                  "文件中的样本数与程序记录的不符，文件已被改动"));
        return AppendStatus::WriteFailed;
    }
    // The record first and on disk, the count second: a crash in between leaves a file
    // whose count still covers only complete records.
    if (!WriteAt(file, offset, RecordBytes(boxes, blocks)) || !SyncToDisk(file) ||
        !WriteAt(file, kSampleCountOffset, CountBytes(next)) || !SyncToDisk(file)) {
        WriteFault(fault, path);
        return AppendStatus::WriteFailed;
    }
    doc.SampleCount = next;
    return AppendStatus::Ok;
}

SampleReadStatus ReadSample(const BoxSetup& boxes, int sampleCount, const QString& path, int& n,
                            SampleBlockArray& blocks) {
    QFile file;
    if (!FileHasData(path) || !OpenRegularFile(file, path, kReadFlags, nullptr))
        return SampleReadStatus::NoFile;
    return ReadSampleFrom(boxes, sampleCount, file, n, blocks);
}

SampleReadStatus ReadSample(AppContext& ctx, const QString& path, int& n) {
    return ReadSample(ctx, ctx.SampleCount, path, n, ctx.SampleBlocks);
}

SampleReadStatus ReadSample(AppContext& ctx, QIODevice& file, int& n) {
    return ReadSampleFrom(ctx, ctx.SampleCount, file, n, ctx.SampleBlocks);
}

SampleRunReader::SampleRunReader(const AppContext& ctx, const QString& path)
    : boxCount_(ctx.WorkingBoxCount), listUsable_(WorkingListUsable(ctx)) {
    if (FileHasData(path) && OpenRegularFile(file_, path, kReadFlags, nullptr)) device_ = &file_;
}

SampleRunReader::SampleRunReader(const AppContext& ctx, QIODevice& file)
    : boxCount_(ctx.WorkingBoxCount), listUsable_(WorkingListUsable(ctx)) {
    if (file.isReadable() && file.size() != 0) device_ = &file;
}

SampleRunReader::SampleRunReader(const SampleRunReader& shared, std::mutex& turns)
    : device_(shared.device_),
      turns_(&turns),
      boxCount_(shared.boxCount_),
      listUsable_(shared.listUsable_) {}

template <typename T>
SampleReadStatus SampleRunReader::ReadRun(int first, int count, std::vector<T>& out) {
    out.clear();
    if (!device_) return SampleReadStatus::NoFile;
    if (first < 1 || count < 1 || !listUsable_) return SampleReadStatus::OutOfFile;
    const qint64 size = qint64{count} * SampleRecordSize(boxCount_);
    const qint64 offset = SampleRecordOffset(boxCount_, first);
    if (size > 0) {  // nothing to read without working boxes
        std::unique_lock<std::mutex> turn;
        if (turns_) turn = std::unique_lock(*turns_);
        if (offset + size > device_->size() || !device_->seek(offset))
            return SampleReadStatus::OutOfFile;
        bytes_.resize(static_cast<qsizetype>(size));  // keeps its room from run to run
        if (device_->read(bytes_.data(), size) != size) return SampleReadStatus::OutOfFile;
    }
    out.resize(static_cast<size_t>(count) * static_cast<size_t>(boxCount_));
    return SampleReadStatus::Ok;
}

SampleReadStatus SampleRunReader::Read(int first, int count, std::vector<SampleBlock>& blocks) {
    const SampleReadStatus status = ReadRun(first, count, blocks);
    ByteReader in(bytes_.constData(), blocks.empty() ? 0 : bytes_.size());
    for (SampleBlock& block : blocks)
        (void)ReadSampleBlock(in, block);
    return status;
}

SampleReadStatus SampleRunReader::ReadNotes(int first, int count, std::vector<NoteText>& notes) {
    const SampleReadStatus status = ReadRun(first, count, notes);
    const char* block = bytes_.constData() + kNoteOffsetInBlock;
    for (NoteText& note : notes) {
        std::memcpy(note.bytes.data(), block, kNoteWidth);
        block += kSampleBlockSize;
    }
    return status;
}

QStringList LoadSampleNotes(const AppContext& ctx, const QString& path) {
    QFile file;
    if (!FileHasData(path) || !OpenRegularFile(file, path, kReadFlags, nullptr)) return {};
    return LoadSampleNotes(ctx, file);
}

QStringList LoadSampleNotes(const AppContext& ctx, QIODevice& file) {
    QStringList notes;
    const int n = ctx.WorkingBoxCount;
    if (ctx.SampleCount <= 0 || n <= 0 || n > kBoxCount) return notes;
    notes.reserve(ctx.SampleCount);
    std::array<char, kNoteWidth> note;
    for (int k = 1; k <= ctx.SampleCount; ++k) {
        if (ReadAt(file, SampleRecordOffset(n, k) + kNoteOffsetInBlock, note) != kNoteWidth)
            break;  // the rest lies beyond the end of the file
        notes.append(FromFixedGbk(note.data(), kNoteWidth));
    }
    return notes;
}

bool DeleteSample(BoxSetup& boxes, TestDocument& doc, const QString& path, int k,
                  FileFault* fault) {
    // The header is judged on the file the samples are then copied from: one open, and
    // the copy comes from the very file whose header said where its samples lie.
    QFile old;
    FileFault opening;
    if (!OpenRegularFile(old, path, kReadFlags, &opening)) {
        if (fault && opening.kind != PathKind::Absent) *fault = opening;
        return false;
    }
    const std::optional<QByteArray> header = HeaderWithoutSample(boxes, doc, old, k);
    if (!header) return false;

    // The shortened file is built beside the original and renamed over it only when it
    // is complete and on disk; the original is never written.
    QSaveFile out(path);
    if (!out.open(kWriteFlags) || out.write(*header) != header->size()) {
        NoteFaultText(fault, path, FileAction::Write, out.errorString());
        return false;
    }
    if (!CopyAllButSample(boxes, doc.SampleCount, k, old, out)) return WriteFault(fault, path);
    if (!out.commit()) {
        NoteFaultText(fault, path, FileAction::Write, out.errorString());
        return false;
    }
    doc.SampleCount = static_cast<int16_t>(doc.SampleCount - 1);
    return true;
}

bool DeleteSample(AppContext& ctx, QIODevice& source, int k, QIODevice& target) {
    const std::optional<QByteArray> header = HeaderWithoutSample(ctx, ctx, source, k);
    if (!header || target.write(*header) != header->size() ||
        !CopyAllButSample(ctx, ctx.SampleCount, k, source, target))
        return false;
    ctx.SampleCount = static_cast<int16_t>(ctx.SampleCount - 1);
    return true;
}

bool CreateTestHeader(const AppContext& ctx, const QString& path, FileFault* fault) {
    return CreateTestHeader(ctx, ctx, path, fault);
}

AppendStatus AppendSample(AppContext& ctx, const QString& path, FileFault* fault) {
    return AppendSample(ctx, ctx, path, ctx.SampleBlocks, fault);
}

AppendStatus AppendSample(AppContext& ctx, const QString& path, const SampleBlockArray& blocks,
                          FileFault* fault) {
    return AppendSample(ctx, ctx, path, blocks, fault);
}

bool DeleteSample(AppContext& ctx, const QString& path, int k, FileFault* fault) {
    return DeleteSample(ctx, ctx, path, k, fault);
}

}  // namespace zt
