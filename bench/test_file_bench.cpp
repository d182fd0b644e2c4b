// Timing of the test data file operations on a full-size file: 16 boxes x 32767 samples
// (about 144 MB) in a temporary folder. Prints one line per measurement and the peak
// resident memory after each, so that a step which loads the file whole shows at once.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <random>

#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/file_io.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The value is the high-water mark of the whole process, so it never falls from one report to the
// next: a step's own use shows only where it rises above all earlier steps. RUSAGE_SELF leaves out
// child processes, so the memory of cp is not in it.
long PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;  // kB on Linux
}

void Report(const char* what, double seconds) {
    std::printf("%-44s %10.4f s   peak RSS %4ld MB\n", what, seconds, PeakRssMb());
}

// The mask is cleared first because the loop only sets bits: box 0 adds 1, box 3 adds 8. The
// working list comes last, once table and mask are complete.
void SetUpSixteenBoxes(AppContext& ctx) {
    SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (int jh = 0; jh < kBoxCount; ++jh) {
        ctx.BoxTable[static_cast<size_t>(jh)].Status = 1;
        ctx.BoxTable[static_cast<size_t>(jh)].BoxNo = static_cast<int16_t>(jh);
        ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
}

void FillPass(AppContext& ctx, int n) {
    for (int jh = 0; jh < kBoxCount; ++jh) {
        SampleBlock& b = ctx.SampleBlocks[static_cast<size_t>(jh)];
        b.SampleBox = static_cast<int16_t>(jh);
        // The time counts in days, so samples lie one second apart: n = 32767 gives about
        // 46000.379, still within the same day.
        b.SampleTime = 46000.0 + n / 86400.0;
        b.SampleNote.setText(QStringLiteral("加载-%1").arg(n));
        for (int j = 0; j < kBoxPoints; ++j)
            b.Readings[static_cast<size_t>(j)] = static_cast<float>(n + j);
    }
}

// The header through CreateTestHeader, the records through the block writer in large
// writes (32767 appends with two flushes to disk each would take minutes), then the
// header again with the full count.
bool GenerateFullFile(AppContext& ctx, const QString& path) {
    ctx.SampleCount = 0;
    if (!CreateTestHeader(ctx, path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return false;
    QByteArray chunk;
    for (int n = 1; n <= kMaxSampleCount; ++n) {
        FillPass(ctx, n);
        ByteWriter out(chunk);
        for (const SampleBlock& b : ctx.SampleBlocks)
            WriteSampleBlock(out, b);
        // The chunk gathers samples until it holds 4 MiB, roughly 950 of them at about 4.4 kB
        // each. The second condition writes the shorter rest after the last sample.
        if (chunk.size() >= (4 << 20) || n == kMaxSampleCount) {
            if (file.write(chunk) != chunk.size()) return false;
            chunk.clear();
        }
    }
    // Closing flushes what QFile still buffers before the header is written again through the
    // path.
    file.close();
    ctx.SampleCount = kMaxSampleCount;
    return CreateTestHeader(ctx, path);
}

int Run() {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const QString big = dir.filePath("big.TST");
    AppContext ctx;
    SetUpSixteenBoxes(ctx);

    auto t = Clock::now();
    if (!GenerateFullFile(ctx, big)) return 1;
    std::printf("file: %s, %lld bytes\n", qPrintable(big),
                static_cast<long long>(QFileInfo(big).size()));
    Report("generate 16 x 32767 samples", SecondsSince(t));

    // A fresh context, so that box table and sample count come from the file and not from the
    // generating step.
    AppContext reader;
    t = Clock::now();
    if (ReadTestHeader(reader, big) != TestFileStatus::Ok) return 1;
    reader.WorkingBoxCount = BuildWorkingList(reader);
    const QStringList notes = LoadSampleNotes(reader, big);
    Report("ReadTestHeader + notes of all samples", SecondsSince(t));
    if (notes.size() != kMaxSampleCount) return 1;

    // The fixed seed repeats the same picks on every run with the same standard library, which
    // keeps timings comparable.
    std::mt19937 random(4610);
    std::uniform_int_distribution<int> pick(1, kMaxSampleCount);
    t = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        int n = pick(random);
        if (ReadSample(reader, big, n) != SampleReadStatus::Ok) return 1;
    }
    Report("1000 random ReadSample", SecondsSince(t));

    const QString fresh = dir.filePath("fresh.TST");
    AppContext writer;
    SetUpSixteenBoxes(writer);
    if (!CreateTestHeader(writer, fresh)) return 1;
    // The clock starts after the header is made, but the time does include FillPass for each
    // sample.
    t = Clock::now();
    for (int i = 1; i <= 1000; ++i) {
        FillPass(writer, i);
        if (AppendSample(writer, fresh) != AppendStatus::Ok) return 1;
    }
    Report("1000 AppendSample (each flushed to disk)", SecondsSince(t));

    const QString copy = dir.filePath("copy.TST");
    t = Clock::now();
    // execute waits for cp to end, and gives a negative value when it cannot start or crashes. The
    // time includes starting the process.
    if (QProcess::execute(QStringLiteral("cp"), {big, copy}) != 0) return 1;
    const double cpSeconds = SecondsSince(t);
    Report("cp of the same file", cpSeconds);
    t = Clock::now();
    {
        // The sync also covers pages that cp wrote, since they belong to the file and not to the
        // process.
        QFile f(copy);
        if (!f.open(QIODevice::ReadWrite) || !SyncToDisk(f)) return 1;
    }
    Report("  + fdatasync of the copy", cpSeconds + SecondsSince(t));

    t = Clock::now();
    // Runs last because it changes the big file. With sample 1 gone, all 32766 remaining samples
    // are ones that lay behind it.
    if (!DeleteSample(reader, big, 1)) return 1;
    Report("DeleteSample of sample 1 (on disk)", SecondsSince(t));
    return reader.SampleCount == kMaxSampleCount - 1 ? 0 : 1;
}

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return zt::Run();
}
