// Any bytes as the test file of an export: a file the program opens is exported from
// every stored sample in every display mode the input picks, the export never changes
// the test file, ends with a status, and reports Ok only with a complete output. Built
// twice: ZT_FUZZ_EXPORT_TEXT for the text export, ZT_FUZZ_EXPORT_WORKBOOK for the
// workbook (libxlsxwriter; a few hundred executions a second at best, zip included).
// The CSV export gets its branch here, with the same rules, when it lands.

#include <QFileInfo>

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/test_file.h"

#if defined(ZT_FUZZ_EXPORT_TEXT)
#include "export/text_export.h"
#elif defined(ZT_FUZZ_EXPORT_WORKBOOK)
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#else
#error "choose the export: ZT_FUZZ_EXPORT_TEXT or ZT_FUZZ_EXPORT_WORKBOOK"
#endif

namespace zt {
namespace {

// Exports to the scratch folder; the path of the file written.
QString Export(const AppContext& ctx, DisplayModeCode mode, ExportStatus& status) {
    const QString chosen = fuzz::ScratchPath("export.out");
#if defined(ZT_FUZZ_EXPORT_TEXT)
    status = ExportText(ctx, chosen, mode, /*all=*/true);
    return chosen;
#else
    status = ExportSpreadsheet(ctx, chosen, mode);
    return WorkbookPath(chosen);
#endif
}

// Adopted as the browsing command adopts a file: false when the program would refuse it.
bool Adopt(AppContext& ctx, const QString& path) {
    if (ReadTestHeader(ctx, path) != TestFileStatus::Ok) return false;
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Browsing;
    if (ctx.SampleCount <= 0) return false;
    int n = ctx.SampleCount;
    return ReadSample(ctx, path, n) == SampleReadStatus::Ok;
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    if (size < 1) return 0;
    // The first byte picks the display mode and the number format; the rest is the file.
    const auto mode = static_cast<DisplayModeCode>(data[0] % 4);
    const QByteArray input = fuzz::InputBytes(data + 1, size - 1);
    const QString path = fuzz::MemoryFile(input);
    AppContext ctx;
    ctx.DotString = (data[0] & 4) ? QStringLiteral("0.000") : QStringLiteral("0");
    if (!Adopt(ctx, path)) return 0;

    ExportStatus status = ExportStatus::WriteFailed;
    const QString out = Export(ctx, mode, status);
    ZT_FUZZ_CHECK(fuzz::ReadWhole(path) == input);
    if (status == ExportStatus::Ok) ZT_FUZZ_CHECK(QFileInfo(out).size() > 0);
    return 0;
}
