// export FILE.TST --format text|xlsx [...]: the menu's text and workbook exports, for labs
// that convert their files in batches. The same functions write the same bytes.
#include <QFileInfo>
#include <optional>

#include "cli_command.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#include "file_checks.h"
#include "model/box_table.h"
#include "model/test_file.h"

namespace zt::cli {
namespace {

constexpr int kMaxDecimals = 9;

struct ExportRequest {
    QString file;
    QString format;
    DisplayModeCode mode = DisplayModeCode::Strain;
    QString dotString = QStringLiteral("0");
    int sample = 0;  // 0: all stored samples
    QString out;
};

std::optional<DisplayModeCode> ModeNamed(const QString& name) {
    const struct {
        const char* name;
        DisplayModeCode mode;
    } modes[] = {{"strain", DisplayModeCode::Strain},
                 {"stress", DisplayModeCode::Stress},
                 {"rosette", DisplayModeCode::Rosettes},
                 {"measured", DisplayModeCode::Measured}};
    for (const auto& m : modes)
        if (name == QLatin1String(m.name)) return m.mode;
    return std::nullopt;
}

// The reason the arguments make no request, or an empty text.
QString Parse(const QStringList& args, ExportRequest& r) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(u'-')) {
            if (!r.file.isEmpty()) return QStringLiteral("more than one FILE");
            r.file = a;
            continue;
        }
        if (i + 1 >= args.size()) return a + QStringLiteral(" needs a value");
        const QString& v = args[++i];
        bool ok = true;
        if (a == u"--format") {
            r.format = v;
            ok = v == u"text" || v == u"xlsx";
        } else if (a == u"--mode") {
            const auto mode = ModeNamed(v);
            ok = mode.has_value();
            if (ok) r.mode = *mode;
        } else if (a == u"--decimals") {
            const int d = v.toInt(&ok);
            ok = ok && d >= 0 && d <= kMaxDecimals;
            r.dotString = d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
        } else if (a == u"--sample") {
            r.sample = v.toInt(&ok);
            ok = ok && r.sample >= 1;
        } else if (a == u"-o" || a == u"--output") {
            r.out = v;
        } else {
            return QStringLiteral("unknown option ") + a;
        }
        if (!ok) return QStringLiteral("bad value for ") + a + QStringLiteral(": ") + v;
    }
    if (r.file.isEmpty()) return QStringLiteral("no FILE given");
    if (r.format.isEmpty()) return QStringLiteral("--format text or --format xlsx is required");
    if (r.format == u"xlsx" && r.sample > 0)
        return QStringLiteral("--sample exports one sample as text; a workbook holds them all");
    return {};
}

// Where the export goes: -o, else beside the test file under its name.
QString OutputPath(const ExportRequest& r) {
    if (r.format == u"xlsx") return WorkbookPath(r.out.isEmpty() ? r.file : r.out);
    return r.out.isEmpty() ? ReplaceExtension(r.file, QStringLiteral(".TXT")) : r.out;
}

bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                      : fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The test file adopted as the browsing command adopts it; exit status on failure.
std::optional<int> OpenTest(const ExportRequest& r, AppContext& ctx, Streams& io) {
    FileProbe probe;
    if (!ProbeFile(r.file, probe, io.err)) return kExitNoFile;
    if (probe.kind != FileKind::TestFile) {
        io.err << r.file << ": not a test data file\n";
        return kExitProblems;
    }
    if (ReadTestHeader(ctx, r.file) != TestFileStatus::Ok) {
        for (const QString& line : FileProblems(r.file, probe))
            io.err << r.file << ": " << line << "\n";
        return kExitProblems;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.TestFileName = r.file;
    ctx.AppState = AppStateCode::Browsing;
    ctx.DisplayMode = r.mode;
    ctx.DotString = r.dotString;
    if (ctx.SampleCount <= 0 || r.sample > ctx.SampleCount) {
        io.err << r.file << ": no sample "
               << (r.sample == 0 ? QStringLiteral("stored") : QString::number(r.sample))
               << "; the file holds " << ctx.SampleCount << "\n";
        return kExitProblems;
    }
    ctx.CurrentSampleNo = r.sample > 0 ? r.sample : ctx.SampleCount;
    int n = ctx.CurrentSampleNo;
    if (ReadSample(ctx, r.file, n) != SampleReadStatus::Ok) {
        io.err << r.file << ": sample " << n << " cannot be read\n";
        return kExitProblems;
    }
    return std::nullopt;
}

int RunExport(const QStringList& args, Streams& io) {
    ExportRequest r;
    if (const QString why = Parse(args, r); !why.isEmpty()) {
        io.err << "zt4610-tool export: " << why << "\nusage: zt4610-tool export "
               << kExportCommand.usage << "\n";
        return kExitNoFile;
    }
    const QString out = OutputPath(r);
    if (SameFile(out, r.file)) {
        io.err << out << ": is the test file itself; choose another name with -o\n";
        return kExitNoFile;
    }
    AppContext ctx;
    if (const auto failed = OpenTest(r, ctx, io)) return *failed;
    const ExportStatus status = r.format == u"xlsx" ? ExportSpreadsheet(ctx, out, r.mode)
                                                    : ExportText(ctx, out, r.mode, r.sample == 0);
    switch (status) {
        case ExportStatus::Ok:
            io.out << out << "\n";
            return kExitOk;
        case ExportStatus::ReadFailed:
            io.err << r.file << ": a stored sample cannot be read; nothing was written\n";
            return kExitProblems;
        case ExportStatus::WriteFailed:
            break;
    }
    io.err << out << ": cannot be written\n";
    return kExitNoFile;
}

}  // namespace

const Command kExportCommand{
    "export",
    "FILE --format text|xlsx [--mode strain|stress|rosette|measured] [--decimals N] "
    "[--sample N] [-o OUT]",
    "the values of every stored sample (or of sample N, as text) in a text file or a "
    "workbook; OUT defaults to FILE's name with .TXT or .xlsx",
    RunExport};

}  // namespace zt::cli
