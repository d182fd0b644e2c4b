// export FILE.TST --format text|csv|xlsx [...]: the menu's text and workbook exports, for labs
// that convert their files in batches. The same functions write the same bytes.
#include <QFileInfo>
#include <optional>

#include "cli_command.h"
#include "command_line.h"
#include "export/csv_export.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "export/workbook_rows.h"
#include "file_probe.h"
#include "file_report.h"
#include "model/box_table.h"
#include "model/file_kind.h"
#include "model/test_file.h"

namespace zt::cli {
namespace {

// The help text of --decimals takes its upper limit from here, but the message in Parse spells out
// 0..9; a new limit has to change both.
constexpr int kMaxDecimals = 9;

// What the options ask for, filled by Parse. The later steps read this and not the parser, so they
// can rely on values already checked; after a failed Parse it is only partly filled.
struct ExportRequest {
    QString file;
    QString format;
    DisplayModeCode mode = DisplayModeCode::Strain;
    QString dotString = QStringLiteral("0");
    int sample = 0;  // 0: all stored samples
    QString out;
};

// The comparison is exact and case-sensitive: "strain" is found, "Strain" gives nullopt, which
// Parse turns into a usage error.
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

// --mode and --decimals carry defaults, so Parse finds a value even when they are not typed.
// --format, --sample and --output carry none, and their absence shows as an empty value or through
// isSet.
void DeclareExport(QCommandLineParser& parser) {
    parser.addOption(ValueOption({QStringLiteral("format")},
                                 QStringLiteral("text, csv or xlsx; required."),
                                 QStringLiteral("FORMAT")));
    parser.addOption(ValueOption({QStringLiteral("mode")},
                                 QStringLiteral("The values: strain, stress, rosette or measured."),
                                 QStringLiteral("MODE"), QStringLiteral("strain")));
    parser.addOption(
        ValueOption({QStringLiteral("decimals")},
                    QStringLiteral("Decimal places of measured values, 0 to %1.").arg(kMaxDecimals),
                    QStringLiteral("N"), QStringLiteral("0")));
    parser.addOption(ValueOption({QStringLiteral("sample")},
                                 QStringLiteral("Export only sample N, from 1, as text or csv "
                                                "(default: every stored sample)."),
                                 QStringLiteral("N")));
    parser.addOption(
        ValueOption({QStringLiteral("o"), QStringLiteral("output")},
                    QStringLiteral("The file to write (default: FILE's name with .TXT, "
                                   ".csv or .xlsx)."),
                    QStringLiteral("OUT")));
}

// Every option of the command is read and judged here. The reason the options make no
// request, or an empty text.
QString Parse(const QCommandLineParser& parser, ExportRequest& r) {
    // Quotes the value as it was typed, so the message for --decimals 12 reads "--decimals '12':
    // not 0..9".
    const auto bad = [&](const char* name, const char* expected) {
        return QStringLiteral("--%1 '%2': %3")
            .arg(QLatin1String(name), parser.value(QLatin1String(name)), QLatin1String(expected));
    };
    r.file = parser.positionalArguments().constFirst();
    r.format = parser.value(QStringLiteral("format"));
    // Comes before the list of known formats, so a missing option is called required instead of
    // being quoted as an empty value.
    if (r.format.isEmpty()) return QStringLiteral("--format text, csv or xlsx is required");
    if (r.format != u"text" && r.format != u"csv" && r.format != u"xlsx")
        return bad("format", "expected text, csv or xlsx");
    const auto mode = ModeNamed(parser.value(QStringLiteral("mode")));
    if (!mode) return bad("mode", "expected strain, stress, rosette or measured");
    r.mode = *mode;
    bool ok = false;
    const int decimals = parser.value(QStringLiteral("decimals")).toInt(&ok);
    // toInt returns 0 for text that is no number, which would pass as a valid count; ok tells the
    // two apart.
    if (!ok || decimals < 0 || decimals > kMaxDecimals) return bad("decimals", "not 0..9");
    // The number format has one zero per decimal place: 3 gives "0.000". No places gives plain
    // "0", since the general form would leave a trailing point.
    r.dotString =
        decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
    if (parser.isSet(QStringLiteral("sample"))) {
        // Read only when the option was typed; otherwise r.sample stays 0, which stands for all
        // samples and cannot be asked for by number.
        r.sample = parser.value(QStringLiteral("sample")).toInt(&ok);
        if (!ok || r.sample < 1) return bad("sample", "not a sample number from 1");
        if (r.format == u"xlsx")
            return QStringLiteral("--sample exports one sample as text; a workbook holds them all");
    }
    // Stays empty without -o, which OutputPath takes as the request for a name made from the test
    // file's.
    r.out = parser.value(QStringLiteral("output"));
    return {};
}

// Where the export goes: -o, else beside the test file under its name.
QString OutputPath(const ExportRequest& r) {
    // A workbook name goes through WorkbookPath even when it came from -o, while a text or CSV
    // name given with -o is used as typed.
    if (r.format == u"xlsx") return WorkbookPath(r.out.isEmpty() ? r.file : r.out);
    if (!r.out.isEmpty()) return r.out;
    // For a test file run1.TST this gives run1.csv or run1.TXT in the same folder.
    return ReplaceExtension(r.file,
                            r.format == u"csv" ? QStringLiteral(".csv") : QStringLiteral(".TXT"));
}

// Canonical paths see through symbolic links and "..", but Qt returns an empty one for a file that
// does not exist. Two missing files would then compare equal, so unless both exist the absolute
// paths are compared.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                      : fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The test file adopted as the browsing command adopts it; exit status on failure.
std::optional<int> OpenTest(const ExportRequest& r, AppContext& ctx, Streams& io) {
    QFile file;
    if (!OpenGivenFile(r.file, file, io.err)) return kExitNoFile;
    if (ProbeFile(file).kind != FileKind::TestFile) {
        io.err << r.file << ": not a test data file\n";
        return kExitProblems;
    }
    if (ReadTestHeader(ctx, r.file) != TestFileStatus::Ok) {
        PrintProblems(r.file, JudgeFile(file).problems, io.err);
        return kExitProblems;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    // The export functions are handed only the context, the target and the mode or sample choice,
    // so the source name and the number format travel in ctx.
    ctx.TestFileName = r.file;
    ctx.AppState = AppStateCode::Browsing;
    ctx.DisplayMode = r.mode;
    ctx.DotString = r.dotString;
    // A request for all samples (0) fails here only when the file holds none; sample 5 of a file
    // with 3 fails on the second test.
    if (ctx.SampleCount <= 0 || r.sample > ctx.SampleCount) {
        io.err << r.file << ": no sample "
               << (r.sample == 0 ? QStringLiteral("stored") : QString::number(r.sample))
               << "; the file holds " << ctx.SampleCount << "\n";
        return kExitProblems;
    }
    // For an export of all samples the last one becomes the current one: with 12 stored and no
    // --sample, sample 12 is read.
    ctx.CurrentSampleNo = r.sample > 0 ? r.sample : ctx.SampleCount;
    int n = ctx.CurrentSampleNo;
    if (ReadSample(ctx, r.file, n) != SampleReadStatus::Ok) {
        io.err << r.file << ": sample " << n << " cannot be read\n";
        return kExitProblems;
    }
    // No value means success, and ctx is ready for the export; RunExport passes on any status it
    // does get as its own.
    return std::nullopt;
}

int RunExport(const QCommandLineParser& parser, Streams& io) {
    ExportRequest r;
    if (const QString why = Parse(parser, r); !why.isEmpty())
        return UsageError(kExportCommand, why, io);
    // The final name is settled first, because both checks below must look at the path that will
    // be written, with its extension in place.
    const QString out = OutputPath(r);
    if (SameFile(out, r.file)) {
        io.err << out << ": is the test file itself; choose another name with -o\n";
        return kExitNoFile;
    }
    // An export is renamed over its target: a device, FIFO or folder there would be
    // replaced by a plain file.
    if (const PathState target = ProbePath(out); !MayWriteTo(target)) {
        // Refusal words a FileFault, so the finding of the probe is put into one. The test file
        // has not been opened yet at this point.
        FileFault fault;
        fault.path = out;
        fault.kind = target.kind;
        io.err << out << ": " << Refusal(fault) << "; nothing was written\n";
        return kExitNoFile;
    }
    AppContext ctx;
    if (const auto failed = OpenTest(r, ctx, io)) return *failed;
    // The last argument asks the text and CSV exports for all samples. The workbook export has no
    // such choice, which is why Parse refuses --sample together with xlsx.
    const ExportStatus status = r.format == u"xlsx"  ? ExportSpreadsheet(ctx, out, r.mode)
                                : r.format == u"csv" ? ExportCsv(ctx, out, r.mode, r.sample == 0)
                                                     : ExportText(ctx, out, r.mode, r.sample == 0);
    switch (status) {
        case ExportStatus::Ok:
            // The path is printed because it may have been derived and not typed; a batch script
            // can pick it up from stdout.
            io.out << out << "\n";
            return kExitOk;
        // A read failure is the test file's problem, so it names r.file and ends with status 1; a
        // write failure names the target and ends with 2.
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
    "FILE",
    "a test data file (*.TST)",
    "Exports a test data file as text, as CSV or as a workbook.",
    R"help(The values are converted as the program shows them in the chosen mode and written by
the same functions as the export commands of its menu, so the files are the same. A
text or CSV export holds every stored sample, or with --sample only that one; a
workbook (.xlsx) always holds them all. The CSV file is UTF-8 with one row per sample,
box, point and quantity, for pandas, R or a spreadsheet. The name of the file written is printed on stdout. The
test file itself is never overwritten.
)help",
    R"help(  0  the export was written
  1  not a test data file, a damaged one, or one without that sample
  2  wrong usage, the test file given as OUT, or a file that cannot be read or written
)help",
    DeclareExport,
    RunExport};

}  // namespace zt::cli
