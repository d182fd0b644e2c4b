// info FILE: a readable summary of a test data file or a configuration file.
#include <QFile>
#include <QFileInfo>

#include "cli_command.h"
#include "file_checks.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/config_file.h"
#include "model/file_io.h"
#include "model/test_file.h"

namespace zt::cli {
namespace {

void Line(QTextStream& out, const char* label, const QString& value) {
    out << QString::fromLatin1(label).leftJustified(15) << value << "\n";
}

void TestFileSummary(const QString& path, QTextStream& out) {
    AppContext ctx;
    if (ReadTestHeader(ctx, path) != TestFileStatus::Ok) return;
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    Line(out,
         "boxes:", QStringLiteral("%1 (%2)").arg(ctx.WorkingBoxCount).arg(BoxNumbers(ctx.BoxMask)));
    Line(out, "samples:", QString::number(ctx.SampleCount));
    Line(out, "balance time:", DateText(ctx.BalanceTime));
    if (ctx.SampleCount > 0 && ctx.WorkingBoxCount > 0) {
        const size_t first = static_cast<size_t>(ctx.WorkingBoxes[0] - 1);
        for (const auto& [label, sample] : {std::pair{"first sample:", 1}, {"last sample:", 0}}) {
            int n = sample;
            if (ReadSample(ctx, path, n) == SampleReadStatus::Ok)
                Line(out, label,
                     QStringLiteral("%1 (sample %2)")
                         .arg(DateText(ctx.SampleBlocks[first].SampleTime))
                         .arg(n));
        }
        const QStringList notes = LoadSampleNotes(ctx, path);
        const auto withNote = std::count_if(notes.begin(), notes.end(),
                                            [](const QString& s) { return !s.isEmpty(); });
        Line(out, "notes:",
             QStringLiteral("%1 of %2 samples have a note").arg(withNote).arg(ctx.SampleCount));
    }
}

void ConfigSummary(const QString& path, QTextStream& out) {
    AppContext ctx;
    ctx.DataFolder = QFileInfo(path).absolutePath();
    ctx.ComPortNo = 0;
    const ConfigStatus status = LoadConfig(ctx, path);
    if (status == ConfigStatus::Truncated || status == ConfigStatus::WrongMarker) return;
    Line(out, "port:", QStringLiteral("COM%1").arg(ctx.ComPortNo));
    Line(out, "grid mode:",
         ctx.GridMode == 0   ? QStringLiteral("0 (compact)")
         : ctx.GridMode == 1 ? QStringLiteral("1 (expanded)")
                             : QString::number(ctx.GridMode));
    if (status == ConfigStatus::Loaded) {
        const qsizetype bytes = EncodeGbk(ctx.TestFileName).size();
        Line(out, "test file:", ctx.TestFileName);
        if (bytes >= kConfigNameMaxBytes)
            out << "               (a name is read back to its first 100 bytes at most)\n";
    } else {
        Line(out, "test file:", "(the defaults apply: Temp.tst in the data folder)");
    }
    Line(out, "balance time:", DateText(ctx.BalanceTime));
    Line(out, "box mask:",
         QStringLiteral("0x%1 (boxes %2)")
             .arg(ctx.BoxMask, 8, 16, QChar(u'0'))
             .arg(BoxNumbers(ctx.BoxMask)));
    // The table as the file holds it, also when the program would not use it.
    QFile file(path);
    if (!file.open(kReadFlags)) return;
    const QByteArray table = ReadAt(file, 40, qint64{kBoxCount} * kBoxRecordSize);
    ByteReader in(table);
    out << "box  points  scale\n";
    for (int i = 0; i < kBoxCount; ++i) {
        BoxParams box;
        if (!ReadBoxRecord(in, box)) break;
        out << QString::number(i + 1).rightJustified(3) << "  "
            << QStringLiteral("%1-%2")
                   .arg(box.FirstPoint + 1)
                   .arg(box.LastPoint + 1)
                   .leftJustified(6)
            << "  " << box.BoxScale << "\n";
    }
}

void DeclareInfo(QCommandLineParser&) {}

int RunInfo(const QCommandLineParser& parser, Streams& io) {
    const QString path = parser.positionalArguments().constFirst();
    FileProbe probe;
    if (!ProbeFile(path, probe, io.err)) return kExitNoFile;
    Line(io.out, "file:", path);
    Line(io.out, "size:", QStringLiteral("%1 bytes").arg(probe.size));
    if (probe.kind == FileKind::TestFile) {
        Line(io.out, "kind:", "test data file");
        TestFileSummary(path, io.out);
    } else if (probe.kind == FileKind::ConfigFile) {
        Line(io.out, "kind:", "configuration file");
        ConfigSummary(path, io.out);
    }
    const QStringList problems = FileProblems(path, probe);
    for (const QString& line : problems)
        io.err << path << ": " << line << "\n";
    return problems.isEmpty() ? kExitOk : kExitProblems;
}

}  // namespace

const Command kInfoCommand{
    "info",
    "FILE",
    kEitherFileHelp,
    "Summarises a test data file or a configuration file.",
    R"help(A test data file: its boxes, the number of samples, the balance time, the times of the
first and last sample and how many samples have a note. A configuration file: the port,
the grid mode, the test file it names, the balance time, the box mask and every box's
points and scale. The kind is judged by the file's bytes. What the summary can read is
printed on stdout; the file's problems, one line each, on stderr.
)help",
    kFileVerdictExitStatus,
    DeclareInfo,
    RunInfo};

}  // namespace zt::cli
