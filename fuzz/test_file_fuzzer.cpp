// Any bytes as a test data file: the header reader, the sample and note readers and a
// delete on the copy must refuse what does not add up, never read outside the file, and
// for a file they accept keep every stored byte of every sample that is not deleted.
// Everything works in memory: the readers and the writers' cores (the delete, the header
// rewrite) on QBuffers. Their path forms probe and open the file, then run the same
// cores; the model tests hold them to each other byte for byte.

#include <QBuffer>

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt {
namespace {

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
void CheckDelete(const AppContext& read, QIODevice& file, const QByteArray& input, int k) {
    AppContext ctx;
    QByteArray out;
    QBuffer shortened(&out);
    shortened.open(QIODevice::WriteOnly);
    const bool deleted = DeleteSample(ctx, file, k, shortened);
    const int n = read.WorkingBoxCount;
    const int count = read.SampleCount;
    if (k < 1 || k > count) {
        ZT_FUZZ_CHECK(!deleted && out.isEmpty());
        return;
    }
    ZT_FUZZ_CHECK(deleted);
    ZT_FUZZ_CHECK(ctx.SampleCount == count - 1);
    shortened.close();
    shortened.open(QIODevice::ReadOnly);
    AppContext again;
    ZT_FUZZ_CHECK(ReadTestHeader(again, shortened) == TestFileStatus::Ok);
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
    QByteArray rewritten;
    QBuffer rewrite(&rewritten);
    rewrite.open(QIODevice::WriteOnly);
    ZT_FUZZ_CHECK(CreateTestHeader(again, shortened, rewrite));
    ZT_FUZZ_CHECK(rewritten.mid(start) == kept);
    // The header written from what was read back is the header that was read.
    ZT_FUZZ_CHECK(rewritten == out);
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    // libFuzzer's own copy of the input, not one more: it is sized to the input, so ASan
    // still sees any read beyond it, and the buffer only reads.
    QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);

    TestHeader parsed;
    const HeaderCheck check = ParseTestHeader(buffer, parsed);
    AppContext ctx;
    const TestFileStatus status = ReadTestHeader(ctx, buffer);
    ZT_FUZZ_CHECK((check == HeaderCheck::Ok) == (status == TestFileStatus::Ok));
    ZT_FUZZ_CHECK((check == HeaderCheck::NoData) == (status == TestFileStatus::NoData));
    ZT_FUZZ_CHECK(ctx.WorkingBoxCount >= 0 && ctx.WorkingBoxCount <= kBoxCount);
    ZT_FUZZ_CHECK(ctx.SampleCount >= 0);
    const int16_t storedCount = size >= 69 ? static_cast<int16_t>(data[67] | data[68] << 8) : 0;
    ZT_FUZZ_CHECK(ReadSampleCount(buffer) == storedCount);

    if (status != TestFileStatus::Ok) {
        // The delete refuses it, writes nothing and leaves what the header read left.
        AppContext del;
        QByteArray out;
        QBuffer target(&out);
        target.open(QIODevice::WriteOnly);
        ZT_FUZZ_CHECK(!DeleteSample(del, buffer, 1, target) && out.isEmpty());
        ZT_FUZZ_CHECK(del.WorkingBoxCount == ctx.WorkingBoxCount && del.BoxMask == ctx.BoxMask);
        ZT_FUZZ_CHECK(del.SampleCount == ctx.SampleCount);
        return 0;
    }
    ZT_FUZZ_CHECK(ctx.SampleCount == storedCount);
    ZT_FUZZ_CHECK(BuildWorkingList(ctx) == ctx.WorkingBoxCount);
    CheckSamples(ctx, buffer, input);
    // Which sample goes follows from the input, so that first, middle and last all occur.
    const int k = ctx.SampleCount > 0 ? 1 + static_cast<int>(size % ctx.SampleCount) : 1;
    CheckDelete(ctx, buffer, input, k);
    return 0;
}
