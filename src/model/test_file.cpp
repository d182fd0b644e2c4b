#include "test_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>

#include "byte_io.h"
#include "file_io.h"
#include "test_header.h"

namespace zt {
namespace {

constexpr qint64 kNoteOffsetInBlock = 10;

// The working-box list as far as it can address SampleBlocks; nothing when it cannot.
bool WorkingListUsable(const AppContext& ctx) {
    if (ctx.WorkingBoxCount < 0 || ctx.WorkingBoxCount > kBoxCount) return false;
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = ctx.WorkingBoxes[static_cast<size_t>(i)];
        if (b < 1 || b > kBoxCount) return false;
    }
    return true;
}

QByteArray CountBytes(int16_t count) {
    QByteArray bytes;
    ByteWriter(bytes).I16(count);
    return bytes;
}

QByteArray RecordBytes(const AppContext& ctx, const SampleBlockArray& blocks) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(SampleRecordSize(ctx.WorkingBoxCount)));
    ByteWriter out(bytes);
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = ctx.WorkingBoxes[static_cast<size_t>(i)];
        WriteSampleBlock(out, blocks[static_cast<size_t>(b - 1)]);
    }
    return bytes;
}

}  // namespace

bool FileHasData(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.size() != 0;
}

TestFileStatus ReadTestHeader(AppContext& ctx, const QString& path) {
    TestHeader h;
    const HeaderCheck check = ParseTestHeader(path, h);
    if (check == HeaderCheck::NoData) return TestFileStatus::NoData;
    if (h.FixedPartRead) {
        ctx.HeaderText = h.HeaderText;
        ctx.HeaderWord = h.HeaderWord;
        ctx.BalanceTime = h.BalanceTime;
        ctx.SampleCount = h.SampleCount;
        ctx.WorkingBoxCount = h.BoxCount;
        ctx.BoxMask = h.BoxMask;
    }
    if (h.RecordsRead) {
        for (int i = 0; i < kBoxCount; ++i) {
            BoxParams& box = ctx.BoxTable[static_cast<size_t>(i)];
            box.Status = 0;
            if ((h.BoxMask >> i) & 1u) {
                box = h.Records[static_cast<size_t>(i)];
                // The records of the mask are the test's boxes, whatever their bytes say:
                // every later position and rewrite depends on that.
                box.Status = 1;
            }
        }
    }
    return check == HeaderCheck::Ok ? TestFileStatus::Ok : TestFileStatus::ReadError;
}

bool CreateTestHeader(const AppContext& ctx, const QString& path) {
    const std::optional<QByteArray> header = BuildTestHeader(ctx, ctx.SampleCount);
    if (!header) return false;
    // The header is rewritten in a copy of the whole file that replaces the original only
    // once it is on disk: a crash then leaves the old header or the new one. Writing in
    // place would be cheaper, but a torn write of a 3142-byte record would leave a box
    // with half old, half new parameters and no way to tell.
    QSaveFile out(path);
    if (!out.open(kWriteFlags) || out.write(*header) != header->size()) return false;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(kReadFlags)) return false;
        const qint64 behind = old.size() - header->size();
        if (behind > 0 && !CopyRange(old, header->size(), behind, out)) return false;
    }
    return out.commit();
}

int16_t ReadSampleCount(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(kReadFlags)) return 0;
    const QByteArray bytes = ReadAt(file, kSampleCountOffset, 2);
    if (bytes.size() != 2) return 0;
    return ByteReader(bytes).I16();
}

AppendStatus AppendSample(AppContext& ctx, const QString& path) {
    return AppendSample(ctx, path, ctx.SampleBlocks);
}

AppendStatus AppendSample(AppContext& ctx, const QString& path, const SampleBlockArray& blocks) {
    if (ctx.SampleCount >= kMaxSampleCount) return AppendStatus::Full;
    if (ctx.SampleCount < 0 || !WorkingListUsable(ctx) || path.isEmpty())
        return AppendStatus::WriteFailed;
    QFile file(path);
    if (!file.open(kWriteFlags | QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return AppendStatus::WriteFailed;
    const int16_t next = static_cast<int16_t>(ctx.SampleCount + 1);
    const qint64 offset = SampleRecordOffset(ctx.WorkingBoxCount, next);
    // A file that does not hold the samples counted so far is not the file in memory;
    // writing there would leave a hole the count then points across.
    if (file.size() < offset) return AppendStatus::WriteFailed;
    // The record first and on disk, the count second: a crash in between leaves a file
    // whose count still covers only complete records.
    if (!WriteAt(file, offset, RecordBytes(ctx, blocks)) || !SyncToDisk(file))
        return AppendStatus::WriteFailed;
    if (!WriteAt(file, kSampleCountOffset, CountBytes(next)) || !SyncToDisk(file))
        return AppendStatus::WriteFailed;
    ctx.SampleCount = next;
    return AppendStatus::Ok;
}

SampleReadStatus ReadSample(AppContext& ctx, const QString& path, int& n) {
    if (!FileHasData(path)) return SampleReadStatus::NoFile;
    if (n <= 0) n = ctx.SampleCount;
    if (n < 1 || !WorkingListUsable(ctx)) return SampleReadStatus::OutOfFile;
    QFile file(path);
    if (!file.open(kReadFlags)) return SampleReadStatus::NoFile;
    const qint64 size = SampleRecordSize(ctx.WorkingBoxCount);
    const QByteArray bytes = ReadAt(file, SampleRecordOffset(ctx.WorkingBoxCount, n), size);
    if (bytes.size() != size) return SampleReadStatus::OutOfFile;
    ByteReader in(bytes);
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int b = ctx.WorkingBoxes[static_cast<size_t>(i)];
        (void)ReadSampleBlock(in, ctx.SampleBlocks[static_cast<size_t>(b - 1)]);
    }
    return SampleReadStatus::Ok;
}

SampleRunReader::SampleRunReader(const AppContext& ctx, const QString& path)
    : file_(path), boxCount_(ctx.WorkingBoxCount), listUsable_(WorkingListUsable(ctx)) {
    opened_ = FileHasData(path) && file_.open(kReadFlags);
}

template <typename T>
SampleReadStatus SampleRunReader::ReadRun(int first, int count, std::vector<T>& out) {
    out.clear();
    if (!opened_) return SampleReadStatus::NoFile;
    if (first < 1 || count < 1 || !listUsable_) return SampleReadStatus::OutOfFile;
    const qint64 size = qint64{count} * SampleRecordSize(boxCount_);
    const qint64 offset = SampleRecordOffset(boxCount_, first);
    if (size > 0) {  // nothing to read without working boxes
        if (offset + size > file_.size() || !file_.seek(offset)) return SampleReadStatus::OutOfFile;
        bytes_.resize(static_cast<qsizetype>(size));  // keeps its room from run to run
        if (file_.read(bytes_.data(), size) != size) return SampleReadStatus::OutOfFile;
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
    QStringList notes;
    const int n = ctx.WorkingBoxCount;
    if (ctx.SampleCount <= 0 || n <= 0 || n > kBoxCount) return notes;
    QFile file(path);
    if (!FileHasData(path) || !file.open(kReadFlags)) return notes;
    notes.reserve(ctx.SampleCount);
    for (int k = 1; k <= ctx.SampleCount; ++k) {
        const QByteArray note =
            ReadAt(file, SampleRecordOffset(n, k) + kNoteOffsetInBlock, kNoteWidth);
        if (note.size() != kNoteWidth) break;  // the rest lies beyond the end of the file
        notes.append(FromFixedGbk(note.constData(), kNoteWidth));
    }
    return notes;
}

bool DeleteSample(AppContext& ctx, const QString& path, int k) {
    if (ReadTestHeader(ctx, path) != TestFileStatus::Ok) return false;
    const int count = ctx.SampleCount;
    if (k < 1 || k > count) return false;
    const std::optional<QByteArray> header = BuildTestHeader(ctx, static_cast<int16_t>(count - 1));
    if (!header) return false;

    // The shortened file is built beside the original and renamed over it only when it
    // is complete and on disk; the original is never written.
    QFile old(path);
    QSaveFile out(path);
    if (!old.open(kReadFlags) || !out.open(kWriteFlags)) return false;
    const int n = ctx.WorkingBoxCount;
    const qint64 before = SampleRecordOffset(n, k) - header->size();
    const qint64 after = SampleRecordOffset(n, count + 1) - SampleRecordOffset(n, k + 1);
    if (out.write(*header) != header->size() || !CopyRange(old, header->size(), before, out) ||
        !CopyRange(old, SampleRecordOffset(n, k + 1), after, out) || !out.commit())
        return false;
    ctx.SampleCount = static_cast<int16_t>(count - 1);
    return true;
}

}  // namespace zt
