// Timing of the exports on large stored tests, side by side with `cp` of a test file of
// the same size: the text export of all samples of a 16-box x 32767-sample file (about
// 144 MB) whose notes are fifty load steps, and every text mode, the CSV and the
// workbook of such a file with a different note and different readings on every pass;
// the workbook of a 4-box x 5000-sample file; and what libxlsxwriter alone takes for
// the cells of the large workbook. Prints each time with the peak resident memory so far.
//
// usage: export_bench [FILTER] runs only the figures whose name holds FILTER (ten runs
// each instead of three): for a profiler.
#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>

#include "export/csv_export.h"
#include "export/parallel_runs.h"
#include "export/text_export.h"
#include "export/workbook_check.h"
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
    if (!ctx.WriteHeader(ctx).status) return false;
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
    if (!ctx.WriteHeader(ctx).status) return false;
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

// One export of all samples, timed as the best of the runs.
struct ExportFigure {
    const char* name;
    const AppContext& test;
    DisplayModeCode mode;
    bool csv;
    int workers;   // 0: as many as the export chooses
    bool replace;  // over the export before, instead of a new file as cp writes
};

bool TimeExport(const ExportFigure& e, const QString& path, int runs, double cp, double synced) {
    double best = 1e9, cpu = 0;
    for (int k = 0; k < runs; ++k) {
        if (!e.replace) QFile::remove(path);
        const auto t = Clock::now();
        const double cpuBefore = CpuSeconds();
        const ExportStatus status = e.csv ? ExportCsv(e.test, path, e.mode, true, {}, e.workers)
                                          : ExportText(e.test, path, e.mode, true, {}, e.workers);
        if (status != ExportStatus::Ok) return false;
        const double seconds = SecondsSince(t);
        if (seconds < best) best = seconds, cpu = CpuSeconds() - cpuBefore;
    }
    Report(e.name, best);
    std::printf(
        "%-52s %9.1f x cp   %5.2f x cp + fdatasync   (%lld bytes written, %.3f s "
        "of CPU)\n",
        "", best / cp, best / synced, static_cast<long long>(QFileInfo(path).size()), cpu);
    return true;
}

// What libxlsxwriter takes for cells like those of the varied workbook (a date, a note
// and ten number cells a row, 16 sheets of 32767 rows) with nothing of the program's:
// writing the cells, and the close that compresses them.
bool TimeLibraryAlone(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{LXW_TRUE, const_cast<char*>(folder.constData()), LXW_FALSE};
    const auto t = Clock::now();
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book) return false;
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/m/d hh:mm:ss");
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    for (int jh = 0; jh < kBoxCount; ++jh) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int n = 1; n <= kMaxSampleCount; ++n) {
            const auto row = static_cast<lxw_row_t>(n);
            worksheet_write_number(sheet, row, 0, 45418.0 + n / 1440.0, date);
            worksheet_write_string(sheet, row, 1, "定时采样-12345", nullptr);
            for (int j = 0; j < kBoxPoints; ++j)
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(2 + j),
                                       (n * 37 + j * 1013 + jh * 71) % 20000 - 10000, whole);
        }
    }
    const double cells = SecondsSince(t);
    const auto closing = Clock::now();
    if (workbook_close(book) != LXW_NO_ERROR) return false;
    const double close = SecondsSince(closing);
    Report("workbook floor, libxlsxwriter alone, same cells", cells + close);
    Report("workbook floor, of which writing the cells", cells);
    Report("workbook floor, of which the close", close);
    return true;
}

bool TimeWorkbooks(const AppContext& varied, const QTemporaryDir& dir, const QString& only) {
    const QString path = dir.filePath(QStringLiteral("varied.xlsx"));
    for (const auto& [mode, name, check] :
         {std::tuple{DisplayModeCode::Strain, "workbook export, 16 x 32767 varied, strain",
                     "workbook read-back, varied, strain"},
          std::tuple{DisplayModeCode::Measured, "workbook export, 16 x 32767 varied, measured",
                     "workbook read-back, varied, measured"}}) {
        if (!QString::fromUtf8(name).contains(only)) continue;
        const auto t = Clock::now();
        if (ExportSpreadsheet(varied, path, mode) != ExportStatus::Ok) return false;
        Report(name, SecondsSince(t));
        // The read-back is part of the export; timed again on its own.
        const auto checking = Clock::now();
        if (!WorkbookReadsBack(path)) return false;
        Report(check, SecondsSince(checking));
        std::printf("%-52s %lld bytes\n", "", static_cast<long long>(QFileInfo(path).size()));
    }
    const QString floor = QStringLiteral("workbook floor, libxlsxwriter alone");
    if (floor.contains(only) && !TimeLibraryAlone(dir.filePath(QStringLiteral("floor.xlsx"))))
        return false;
    return true;
}

int Run(const QString& only) {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    AppContext big;
    const QString bigPath = dir.filePath(QStringLiteral("big.TST"));
    if (!MakeTest(big, bigPath, kBoxCount, kMaxSampleCount)) return 1;
    std::printf("16 boxes x %d samples: %lld bytes; export workers: %d\n", kMaxSampleCount,
                static_cast<long long>(QFileInfo(bigPath).size()), ExportWorkerCount(0));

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

    // Timed sampling numbers the note of every pass, and the readings change on every
    // pass and point: the varied test.
    AppContext varied;
    if (!MakeTest(varied, dir.filePath(QStringLiteral("varied.TST")), kBoxCount, kMaxSampleCount,
                  true))
        return 1;
    varied.DotString = QStringLiteral("0.000");
    using Mode = DisplayModeCode;
    const ExportFigure exports[] = {
        {"text export, all samples, strain", big, Mode::Strain, false, 0, false},
        {"text export, all samples, stress", big, Mode::Stress, false, 0, false},
        {"text export, strain, over the previous export", big, Mode::Strain, false, 0, true},
        {"text export, varied, strain", varied, Mode::Strain, false, 0, false},
        {"text export, varied, stress", varied, Mode::Stress, false, 0, false},
        {"text export, varied, measured 0.000", varied, Mode::Measured, false, 0, false},
        {"text export, varied, rosettes", varied, Mode::Rosettes, false, 0, false},
        {"text export, varied, strain, one worker", varied, Mode::Strain, false, 1, false},
        {"text export, varied, measured 0.000, one worker", varied, Mode::Measured, false, 1,
         false},
        {"CSV export, varied, strain", varied, Mode::Strain, true, 0, false},
        {"CSV export, varied, stress", varied, Mode::Stress, true, 0, false},
        {"CSV export, varied, measured", varied, Mode::Measured, true, 0, false},
        {"CSV export, varied, rosettes", varied, Mode::Rosettes, true, 0, false},
        {"CSV export, varied, strain, one worker", varied, Mode::Strain, true, 1, false},
    };
    for (const ExportFigure& e : exports) {
        if (!QString::fromUtf8(e.name).contains(only)) continue;
        const QString path =
            dir.filePath(e.csv ? QStringLiteral("big.csv") : QStringLiteral("big.TXT"));
        if (!TimeExport(e, path, only.isEmpty() ? kRuns : 10, cp, synced)) return 1;
    }
    QFile::remove(dir.filePath(QStringLiteral("big.csv")));
    if (!TimeWorkbooks(varied, dir, only)) return 1;
    if (!only.isEmpty()) return 0;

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
    return zt::Run(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
}
