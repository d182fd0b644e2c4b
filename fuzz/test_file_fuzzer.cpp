// Any bytes as a test data file: the header reader, the sample and note readers and a
// delete on the copy must refuse what does not add up, never read outside the file, and
// for a file they accept keep every stored byte of every sample that is not deleted.
// The readers work on the input in memory (a QBuffer); the delete, which reads the header
// again by its path, gets the input as a file, so that the path's reader is held to the
// buffer's result; only an accepted file, which the delete and the header rewrite
// replace, goes to the scratch folder.

#include <QBuffer>

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt {
namespace {

using fuzz::ReadWhole;
using fuzz::SameBits;
using fuzz::TableBytes;

QByteArray BlocksOf(const AppContext& ctx) {
    QByteArray bytes;
    ByteWriter out(bytes);
    for (int i = 0; i < ctx.WorkingBoxCount; ++i)
        WriteSampleBlock(out, ctx.SampleBlocks[static_cast<size_t>(ctx.WorkingBoxes[i] - 1)]);
    return bytes;
}

// The samples an accepted file holds, record n at its computed place, read back exactly.
void CheckSamples(AppContext& ctx, QIODevice& file, const QByteArray& input) {
    const int n = ctx.WorkingBoxCount;
    const int count = ctx.SampleCount;
    // The first few and the last: enough to see every position rule at work.
    for (const int k : {1, 2, 3, count}) {
        if (k < 1 || k > count) continue;
        int want = k;
        ZT_FUZZ_CHECK(ReadSample(ctx, file, want) == SampleReadStatus::Ok);
        ZT_FUZZ_CHECK(BlocksOf(ctx) == input.mid(SampleRecordOffset(n, k), SampleRecordSize(n)));
    }
    int last = 0;
    const SampleReadStatus lastRead = ReadSample(ctx, file, last);
    ZT_FUZZ_CHECK(last == count);
    ZT_FUZZ_CHECK((lastRead == SampleReadStatus::Ok) == (count > 0));
    int beyond = count + 1;
    const bool inFile = input.size() >= SampleRecordOffset(n, count + 2);
    ZT_FUZZ_CHECK((ReadSample(ctx, file, beyond) == SampleReadStatus::Ok) == inFile);

    const QStringList notes = LoadSampleNotes(ctx, file);
    ZT_FUZZ_CHECK(notes.size() == (n > 0 ? count : 0));
}

// Deleting sample k of an accepted file gives a file that is accepted again, with the
// same header values, one sample less, and the other samples' bytes unchanged.
void CheckDelete(const AppContext& read, const QString& path, const QByteArray& input, int k) {
    AppContext ctx;
    const bool deleted = DeleteSample(ctx, path, k);
    const int n = read.WorkingBoxCount;
    const int count = read.SampleCount;
    if (k < 1 || k > count) {
        ZT_FUZZ_CHECK(!deleted && ReadWhole(path) == input);
        return;
    }
    ZT_FUZZ_CHECK(deleted);
    ZT_FUZZ_CHECK(ctx.SampleCount == count - 1);
    const QByteArray out = ReadWhole(path);
    AppContext again;
    ZT_FUZZ_CHECK(ReadTestHeader(again, path) == TestFileStatus::Ok);
    ZT_FUZZ_CHECK(again.SampleCount == count - 1 && again.WorkingBoxCount == n);
    ZT_FUZZ_CHECK(again.BoxMask == read.BoxMask && again.HeaderWord == read.HeaderWord);
    ZT_FUZZ_CHECK(again.HeaderText == read.HeaderText);
    ZT_FUZZ_CHECK(SameBits(again.BalanceTime, read.BalanceTime));
    ZT_FUZZ_CHECK(TableBytes(again.BoxTable) == TableBytes(read.BoxTable));
    const qint64 start = TestHeaderSize(n);
    const qint64 cut = SampleRecordOffset(n, k);
    const qint64 end = SampleRecordOffset(n, count + 1);
    const QByteArray kept = input.mid(start, cut - start) +
                            input.mid(cut + SampleRecordSize(n), end - cut - SampleRecordSize(n));
    ZT_FUZZ_CHECK(out.size() == start + kept.size());
    ZT_FUZZ_CHECK(out.mid(start) == kept);

    // A header rewrite of the shortened file keeps every sample where it is.
    ZT_FUZZ_CHECK(CreateTestHeader(again, path));
    ZT_FUZZ_CHECK(ReadWhole(path).mid(start) == kept);
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    QByteArray input = fuzz::InputBytes(data, size);
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);

    TestHeader parsed;
    const HeaderCheck check = ParseTestHeader(buffer, parsed);
    AppContext ctx;
    ctx.DataFolder = fuzz::ScratchFolder();
    const TestFileStatus status = ReadTestHeader(ctx, buffer);
    ZT_FUZZ_CHECK((check == HeaderCheck::Ok) == (status == TestFileStatus::Ok));
    ZT_FUZZ_CHECK((check == HeaderCheck::NoData) == (status == TestFileStatus::NoData));
    ZT_FUZZ_CHECK(ctx.WorkingBoxCount >= 0 && ctx.WorkingBoxCount <= kBoxCount);
    ZT_FUZZ_CHECK(ctx.SampleCount >= 0);

    if (status != TestFileStatus::Ok) {
        // Read by its path, the file leaves what the buffer left, and nothing may change it.
        const QString path = fuzz::MemoryFile(input);
        if (size >= 69)
            ZT_FUZZ_CHECK(ReadSampleCount(path) == static_cast<int16_t>(data[67] | data[68] << 8));
        AppContext del;
        ZT_FUZZ_CHECK(!DeleteSample(del, path, 1));
        ZT_FUZZ_CHECK(del.WorkingBoxCount == ctx.WorkingBoxCount && del.BoxMask == ctx.BoxMask);
        ZT_FUZZ_CHECK(del.SampleCount == ctx.SampleCount);
        ZT_FUZZ_CHECK(fuzz::ReadWhole(path) == input);
        return 0;
    }
    ZT_FUZZ_CHECK(BuildWorkingList(ctx) == ctx.WorkingBoxCount);
    CheckSamples(ctx, buffer, input);
    // Which sample goes follows from the input, so that first, middle and last all occur.
    const int k = ctx.SampleCount > 0 ? 1 + static_cast<int>(size % ctx.SampleCount) : 1;
    const QString path = fuzz::InputFile("input.TST", input);
    ZT_FUZZ_CHECK(ReadSampleCount(path) == ctx.SampleCount);
    CheckDelete(ctx, path, input, k);
    return 0;
}
