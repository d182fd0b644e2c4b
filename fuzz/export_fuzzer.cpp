// Any bytes as the test file of an export: a file the program opens is exported from
// every stored sample in every display mode the input picks, the export never changes
// the test file, ends with a status, and reports Ok only with a complete output. Built
// once per export: ZT_FUZZ_EXPORT_TEXT for the text export, ZT_FUZZ_EXPORT_CSV for the
// CSV export, ZT_FUZZ_EXPORT_WORKBOOK for the workbook.
//
// The text and CSV exports read the input from a buffer and write into one (their device
// forms, which the export tests hold to the path forms byte for byte).
//
// The workbook's content (every sheet's head and every stored sample's row on it, each
// row as long as its head, through the export's own FillSheets on a buffer of the input)
// is made for every input; the whole export, which reads the test file by its path, zips
// the workbook through temporary files and reads the zip back, costs a hundred times more
// and runs for one input in sixteen, picked by a hash of the whole input: any mutation
// may pick it again, the same input always does the same. It must succeed.
//
// The text and CSV exports run on the calling thread or (a bit of the first byte) on two
// workers, so that the hand-over between threads is fuzzed too without starting the
// machine's full count of threads for every input. One in eight of the inputs on two
// workers (picked by a hash of the whole input, as the workbook's) is exported again on
// the calling thread: the status and bytes must be the same.

#include <QBuffer>
#include <QFileInfo>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/test_file.h"

#if defined(ZT_FUZZ_EXPORT_TEXT)
#include "export/text_export.h"
#include "export/text_lines.h"
#elif defined(ZT_FUZZ_EXPORT_CSV)
#include "export/csv_export.h"
#include "export/csv_rows.h"
#elif defined(ZT_FUZZ_EXPORT_WORKBOOK)
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#include "export/workbook_sheets.h"
#else
#error "choose the export: ZT_FUZZ_EXPORT_TEXT, ZT_FUZZ_EXPORT_CSV or ZT_FUZZ_EXPORT_WORKBOOK"
#endif

namespace zt {
namespace {

#if defined(ZT_FUZZ_EXPORT_WORKBOOK)
// Exports to the scratch folder (one path for the whole run); the path of the file
// written.
QString Export(const AppContext& ctx, DisplayModeCode mode, ExportStatus& status) {
    static const QString chosen = fuzz::ScratchPath("export.out");
    static const QString written = WorkbookPath(chosen);
    status = ExportSpreadsheet(ctx, chosen, mode);
    return written;
}
#else
// Room for most of the output at once: growing it piece by piece took fresh pages from
// ASan for every piece. A text's lines have at most a whole note column of two-byte
// characters (most inputs are a few samples in a file of kilobytes, whose text is far
// shorter than the file).
qsizetype OutputRoom(const AppContext& ctx, const QByteArray& input) {
#if defined(ZT_FUZZ_EXPORT_TEXT)
    (void)input;
    constexpr qsizetype kHeadAndBoxLines = 256;
    return kHeadAndBoxLines +
           qsizetype{ctx.WorkingBoxCount} *
               (qsizetype{ctx.SampleCount} * (kValueLineSize + kNoteColumn) + kHeadAndBoxLines);
#else
    (void)ctx;
    return 2 * input.size();
#endif
}

// The export of every stored sample of the file in `input` on `workers` threads, in
// memory; the bytes written.
QByteArray Export(const AppContext& ctx, QByteArray& input, DisplayModeCode mode, int workers,
                  ExportStatus& status) {
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QByteArray bytes;
    bytes.reserve(OutputRoom(ctx, input));
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
#if defined(ZT_FUZZ_EXPORT_TEXT)
    status = ExportText(ctx, source, out, mode, /*all=*/true, {}, workers);
#else
    status = ExportCsv(ctx, source, out, mode, /*all=*/true, {}, workers);
#endif
    return bytes;
}

// The head, and the text's last box ending in its hyphens (every box of a complete text
// does, the last one at the end of the file).
bool Complete(const AppContext& ctx, const QByteArray& bytes) {
#if defined(ZT_FUZZ_EXPORT_TEXT)
    static const QByteArray head = TextHeadLine();
    static const QByteArray hyphens = TextSeparatorLine();
    return bytes.startsWith(head) && (ctx.WorkingBoxCount == 0 || bytes.endsWith(hyphens));
#else
    (void)ctx;
    static const QByteArray head = CsvHeadLine();
    return bytes.startsWith(head);
#endif
}
#endif

#if defined(ZT_FUZZ_EXPORT_WORKBOOK)
// Takes the sheets as the workbook would, and holds them to their shape: one sheet per
// working box, each row as long as its sheet's head, the rows of a sheet in order, one
// per stored sample.
class SheetShapes final : public WorkbookSink {
  public:
    bool AddSheet(const QString&, bool) override {
        sheets_.push_back({});
        return true;
    }
    bool WriteRow(size_t sheet, int row, const WorkbookRow& cells) override {
        ZT_FUZZ_CHECK(sheet < sheets_.size());
        Sheet& s = sheets_[sheet];
        ZT_FUZZ_CHECK(row == s.rows++);
        if (row == 0) s.width = cells.size();
        ZT_FUZZ_CHECK(cells.size() == s.width);
        return true;
    }
    void CheckComplete(const AppContext& ctx) const {
        ZT_FUZZ_CHECK(sheets_.size() == static_cast<size_t>(ctx.WorkingBoxCount));
        for (const Sheet& s : sheets_)
            ZT_FUZZ_CHECK(s.rows == ctx.SampleCount + 1);
    }

  private:
    struct Sheet {
        size_t width = 0;
        int rows = 0;
    };
    std::vector<Sheet> sheets_;
};

// The workbook's sheets as the export makes them, without the file, from a buffer of the
// input (the export tests hold it to the path form: same rows, same failures).
void CheckWorkbookContent(const AppContext& ctx, QByteArray& input, DisplayModeCode mode) {
    QBuffer file(&input);
    file.open(QIODevice::ReadOnly);
    SheetShapes shapes;
    // Adopt has read the last sample: every run is in the file.
    ZT_FUZZ_CHECK(FillSheets(ctx, file, shapes, mode) == ExportStatus::Ok);
    shapes.CheckComplete(ctx);
}
#endif

// Adopted as the browsing command adopts a file: false when the program would refuse it.
// Judged on the bytes in memory (the test-file fuzzer holds the path's reader to the
// same result).
bool Adopt(AppContext& ctx, QByteArray& input) {
    QBuffer file(&input);
    file.open(QIODevice::ReadOnly);
    if (ReadTestHeader(ctx, file) != TestFileStatus::Ok) return false;
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.AppState = AppStateCode::Browsing;
    if (ctx.SampleCount <= 0) return false;
    int n = ctx.SampleCount;
    return ReadSample(ctx, file, n) == SampleReadStatus::Ok;
}

}  // namespace
}  // namespace zt

// The local time zone named as the file it is read from: with TZ unset, glibc looks at
// /etc/localtime again on every local-time conversion (a third of a text export's time
// went to the day checks of its dates); the zone and every date are the same.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", ":/etc/localtime", /*overwrite=*/0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    if (size < 1) return 0;
    // The first byte picks the display mode, the number format and (for the text and CSV
    // exports) the workers; the rest is the file.
    const auto mode = static_cast<DisplayModeCode>(data[0] % 4);
    // libFuzzer's own bytes, not a copy (a fresh 30 kB for every input): a write into
    // them would make the buffer copy them first, and libFuzzer checks that they stay.
    const char* const file = reinterpret_cast<const char*>(data + 1);
    QByteArray input = QByteArray::fromRawData(file, static_cast<qsizetype>(size - 1));
    AppContext ctx;
    ctx.DotString = (data[0] & 4) ? QStringLiteral("0.000") : QStringLiteral("0");
    if (!Adopt(ctx, input)) return 0;

#if defined(ZT_FUZZ_EXPORT_WORKBOOK)
    CheckWorkbookContent(ctx, input, mode);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (std::hash<std::string_view>()(bytes) % 16 != 0) return 0;
    // The whole export reads the test file by its path.
    const QString path = fuzz::MemoryFile(input);
    ctx.TestFileName = path;
    ExportStatus status = ExportStatus::WriteFailed;
    const QString out = Export(ctx, mode, status);
    ZT_FUZZ_CHECK(fuzz::ReadWhole(path) == input);
    // The scratch folder takes any workbook: a refusal would be the writer's or the
    // read-back's fault.
    ZT_FUZZ_CHECK(status == ExportStatus::Ok && QFileInfo(out).size() > 0);
#else
    const int workers = (data[0] & 8) ? 2 : 1;
    ExportStatus status = ExportStatus::WriteFailed;
    const QByteArray made = Export(ctx, input, mode, workers, status);
    ZT_FUZZ_CHECK(input.constData() == file);  // nothing written into the test file
    if (status == ExportStatus::Ok) ZT_FUZZ_CHECK(Complete(ctx, made));
    const std::string_view whole(reinterpret_cast<const char*>(data), size);
    if (workers > 1 && std::hash<std::string_view>()(whole) % 8 == 0) {
        ExportStatus alone = ExportStatus::WriteFailed;
        const QByteArray one = Export(ctx, input, mode, 1, alone);
        ZT_FUZZ_CHECK(alone == status && (status != ExportStatus::Ok || one == made));
    }
#endif
    return 0;
}
