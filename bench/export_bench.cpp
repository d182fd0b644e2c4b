// Timing of the two exports on large stored tests: the text export of all samples of a
// 16-box x 32767-sample file (about 144 MB) side by side with `cp` of the same file, and
// the workbook export of a 4-box x 5000-sample file. Prints each time with the peak
// resident memory so far.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "export/csv_export.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/ole_date.h"
#include "model/test_file.h"

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

long PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

void Report(const char* what, double seconds) {
    std::printf("%-52s %9.3f s   peak RSS %4ld MB\n", what, seconds, PeakRssMb());
}

// A stored test of `boxes` boxes and `samples` passes, one pass a minute, with readings
// that change from point to point and pass to pass and a Chinese note on every pass: one
// of fifty load steps, or with `numbered` the description and pass number that timed
// sampling writes, different on every pass.
bool MakeTest(AppContext& ctx, const QString& path, int boxes, int samples, bool numbered = false) {
    SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (int jh = 0; jh < boxes; ++jh) {
        BoxParams& b = ctx.BoxTable[static_cast<size_t>(jh)];
        b.Status = 1;
        b.Unbalanced.fill(0);
        b.RosetteType[0] = 2;
        b.RosettePoint1[0] = 1, b.RosettePoint2[0] = 2, b.RosettePoint3[0] = 3;
        ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.SampleCount = 0;
    ctx.TestFileName = path;
    if (!CreateTestHeader(ctx, path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return false;
    const double start = ToOleDate(QDateTime(QDate(2024, 5, 6), QTime(8, 0)));
    QByteArray chunk;
    for (int n = 1; n <= samples; ++n) {
        ByteWriter out(chunk);
        for (int jh = 0; jh < boxes; ++jh) {
            SampleBlock s;
            s.SampleBox = static_cast<int16_t>(jh);
            s.SampleTime = start + n / 1440.0;
            s.SampleNote.setText(numbered ? QStringLiteral("定时采样-%1").arg(n)
                                          : QStringLiteral("加载第%1级").arg(n % 50));
            for (int j = 0; j < kBoxPoints; ++j)
                s.Readings[static_cast<size_t>(j)] =
                    static_cast<float>((n * 37 + j * 1013 + jh * 71) % 20000 - 10000) / 3;
            WriteSampleBlock(out, s);
        }
        if (chunk.size() >= (4 << 20) || n == samples) {
            if (file.write(chunk) != chunk.size()) return false;
            chunk.clear();
        }
    }
    file.close();
    ctx.SampleCount = static_cast<int16_t>(samples);
    if (!CreateTestHeader(ctx, path)) return false;
    ctx.CurrentSampleNo = samples;
    ctx.AppState = AppStateCode::Browsing;
    int last = samples;
    return ReadSample(ctx, path, last) == SampleReadStatus::Ok;
}

double TimeCp(const QString& from, const QString& to) {
    const auto t = Clock::now();
    QProcess::execute(QStringLiteral("cp"), {from, to});
    return SecondsSince(t);
}

// cp, then the copy flushed to the disk as QSaveFile flushes an export: like for like.
double TimeCpSynced(const QString& from, const QString& to) {
    const auto t = Clock::now();
    QProcess::execute(QStringLiteral("cp"), {from, to});
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite)) (void)::fdatasync(copy.handle());
    return SecondsSince(t);
}

int Run() {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    AppContext big;
    const QString bigPath = dir.filePath(QStringLiteral("big.TST"));
    if (!MakeTest(big, bigPath, kBoxCount, kMaxSampleCount)) return 1;
    std::printf("16 boxes x %d samples: %lld bytes\n", kMaxSampleCount,
                static_cast<long long>(QFileInfo(bigPath).size()));

    // The machine is shared: every figure is the best of three runs.
    const QString copyPath = dir.filePath(QStringLiteral("copy.TST"));
    (void)TimeCp(bigPath, copyPath);  // warms the cache
    double cp = 1e9, synced = 1e9;
    for (int k = 0; k < kRuns; ++k) {
        QFile::remove(copyPath);
        cp = std::min(cp, TimeCp(bigPath, copyPath));
        QFile::remove(copyPath);
        synced = std::min(synced, TimeCpSynced(bigPath, copyPath));
    }
    QFile::remove(copyPath);
    Report("cp of the test file", cp);
    Report("cp of the test file, then flushed to disk", synced);

    AppContext timed;
    if (!MakeTest(timed, dir.filePath(QStringLiteral("timed.TST")), kBoxCount, kMaxSampleCount,
                  true))
        return 1;
    AppContext varied = timed;
    varied.DotString = QStringLiteral("0.000");
    const QString textPath = dir.filePath(QStringLiteral("big.TXT"));
    const QString csvPath = dir.filePath(QStringLiteral("big.csv"));
    using Export = ExportStatus (*)(const AppContext&, const QString&, DisplayModeCode, bool,
                                    const StatusSink&);
    const struct {
        const char* name;
        const AppContext& test;
        DisplayModeCode mode;
        bool replace;  // over the export before, instead of a new file as cp writes
        Export write;
        const QString& path;
    } exports[] = {
        {"text export, all samples, strain", big, DisplayModeCode::Strain, false, ExportText,
         textPath},
        {"text export, all samples, stress", big, DisplayModeCode::Stress, false, ExportText,
         textPath},
        {"text export, strain, over the previous export", big, DisplayModeCode::Strain, true,
         ExportText, textPath},
        {"text export, strain, a different note every pass", timed, DisplayModeCode::Strain, false,
         ExportText, textPath},
        {"text export, varied, stress", varied, DisplayModeCode::Stress, false, ExportText,
         textPath},
        {"text export, varied, measured 0.000", varied, DisplayModeCode::Measured, false,
         ExportText, textPath},
        {"CSV export, varied, strain", varied, DisplayModeCode::Strain, false, ExportCsv, csvPath},
        {"CSV export, varied, measured", varied, DisplayModeCode::Measured, false, ExportCsv,
         csvPath},
        {"CSV export, varied, rosettes", varied, DisplayModeCode::Rosettes, false, ExportCsv,
         csvPath},
    };
    for (const auto& e : exports) {
        double best = 1e9, cpu = 0;
        for (int k = 0; k < kRuns; ++k) {
            if (!e.replace) QFile::remove(e.path);
            const auto t = Clock::now();
            const double cpuBefore = CpuSeconds();
            if (e.write(e.test, e.path, e.mode, true, {}) != ExportStatus::Ok) return 1;
            const double seconds = SecondsSince(t);
            if (seconds < best) best = seconds, cpu = CpuSeconds() - cpuBefore;
        }
        Report(e.name, best);
        std::printf(
            "%-52s %9.1f x cp   %5.2f x cp + fdatasync   (%lld bytes written, %.3f s "
            "of CPU)\n",
            "", best / cp, best / synced, static_cast<long long>(QFileInfo(e.path).size()), cpu);
    }
    QFile::remove(csvPath);

    for (const auto& [name, mode] :
         {std::pair{"workbook export, 16 x 32767 varied, strain", DisplayModeCode::Strain},
          std::pair{"workbook export, 16 x 32767 varied, measured", DisplayModeCode::Measured}}) {
        const auto t = Clock::now();
        const ExportStatus s =
            ExportSpreadsheet(varied, dir.filePath(QStringLiteral("varied.xlsx")), mode);
        Report(name, SecondsSince(t));
        if (s != ExportStatus::Ok) return 1;
    }

    AppContext four;
    const QString fourPath = dir.filePath(QStringLiteral("four.TST"));
    if (!MakeTest(four, fourPath, 4, 5000)) return 1;
    for (const auto& [name, mode] :
         {std::pair{"workbook export, 4 x 5000, strain", DisplayModeCode::Strain},
          std::pair{"workbook export, 4 x 5000, rosettes", DisplayModeCode::Rosettes}}) {
        const auto t = Clock::now();
        const ExportStatus s =
            ExportSpreadsheet(four, dir.filePath(QStringLiteral("four.xlsx")), mode);
        Report(name, SecondsSince(t));
        if (s != ExportStatus::Ok) return 1;
    }
    return 0;
}

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return zt::Run();
}
