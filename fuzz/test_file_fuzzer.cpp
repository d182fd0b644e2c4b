// Any bytes as a test data file: the header reader, the sample and note readers and a
// delete on the copy must refuse what does not add up, never read outside the file, and
// for a file they accept keep every stored byte of every sample that is not deleted.
// Everything works in memory: the readers and the writers' cores (the delete, the header
// rewrite) on QBuffers. Their path forms probe and open the file, then run the same
// cores; the model tests hold them to each other byte for byte.

#include <QBuffer>

#include "fuzz_support.h"
#include "model/box_params.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt {
namespace {

using fuzz::SameBits;
using fuzz::SameTables;

// Room kept from input to input (a buffer of the run keeps its size as its bytes are
// replaced), so that ASan's allocator hands out no fresh 50 kB block per step.
QByteArray& Room(QByteArray& bytes, qsizetype size) {
    bytes.resize(0);
    bytes.reserve(size);
    return bytes;
}

// The stored blocks of the working boxes, packed as the file holds them.
QByteArrayView BlocksOf(const AppContext& ctx) {
    static QByteArray bytes;
    ByteWriter out(Room(bytes, SampleRecordSize(kBoxCount)));
    for (int i = 0; i < ctx.WorkingBoxCount; ++i)
        WriteSampleBlock(out, ctx.SampleBlocks[static_cast<size_t>(ctx.WorkingBoxes[i] - 1)]);
    return bytes;
}

// The samples an accepted file holds, record n at its computed place, read back exactly.
void CheckSamples(AppContext& ctx, QIODevice& file, QByteArrayView input) {
    const int n = ctx.WorkingBoxCount;
    const int count = ctx.SampleCount;
    // The first few and the last: enough to see every position rule at work.
    for (const int k : {1, 2, 3, count}) {
        if (k < 1 || k > count) continue;
        int want = k;
        ZT_FUZZ_CHECK(ReadSample(ctx, file, want) == SampleReadStatus::Ok);
        ZT_FUZZ_CHECK(BlocksOf(ctx) == input.sliced(SampleRecordOffset(n, k), SampleRecordSize(n)));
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
void CheckDelete(const AppContext& read, QIODevice& file, QByteArrayView input, int k) {
    AppContext ctx;
    static QByteArray out;
    QBuffer shortened(&Room(out, input.size()));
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
    ZT_FUZZ_CHECK(SameTables(again.BoxTable, read.BoxTable));
    const qint64 start = TestHeaderSize(n);
    const qint64 cut = SampleRecordOffset(n, k);
    const qint64 end = SampleRecordOffset(n, count + 1);
    const qint64 record = SampleRecordSize(n);
    // The samples before k, then those after it, one record nearer the header.
    const auto keepsSamples = [&](QByteArrayView file) {
        return file.size() == end - record &&
               file.sliced(start, cut - start) == input.sliced(start, cut - start) &&
               file.sliced(cut) == input.sliced(cut + record, end - cut - record);
    };
    ZT_FUZZ_CHECK(keepsSamples(out));

    // A header rewrite of the shortened file keeps every sample where it is.
    static QByteArray rewritten;
    QBuffer rewrite(&Room(rewritten, out.size()));
    rewrite.open(QIODevice::WriteOnly);
    ZT_FUZZ_CHECK(CreateTestHeader(again, shortened, rewrite));
    ZT_FUZZ_CHECK(keepsSamples(rewritten));
    // The header written from what was read back is the header that was read.
    ZT_FUZZ_CHECK(rewritten == out);
}

// A refused file is refused by the delete too, which writes nothing and leaves what the
// header read left. A function of its own, so that the state it needs is made (and its
// stack cleared) only for the inputs it checks.
[[gnu::noinline]] void CheckRefusedDelete(const AppContext& read, QIODevice& file) {
    AppContext ctx;
    static QByteArray out;
    QBuffer target(&Room(out, 0));
    target.open(QIODevice::WriteOnly);
    ZT_FUZZ_CHECK(!DeleteSample(ctx, file, 1, target) && out.isEmpty());
    ZT_FUZZ_CHECK(ctx.WorkingBoxCount == read.WorkingBoxCount && ctx.BoxMask == read.BoxMask);
    ZT_FUZZ_CHECK(ctx.SampleCount == read.SampleCount);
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
        CheckRefusedDelete(ctx, buffer);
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
