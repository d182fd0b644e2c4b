// info FILE: a readable summary of a test data file or a configuration file.
#include <algorithm>
#include <cstdio>

#include "cli_command.h"
#include "file_checks.h"
#include "file_report.h"
#include "model/config_file.h"
#include "model/gbk_text.h"

namespace zt::cli {
namespace {

// The label in a column of 15; the stream takes Latin-1 text and characters as they are,
// where a C string would be decoded into a string of its own first.
void Line(QTextStream& out, const char* label, const QString& value) {
    constexpr qsizetype kColumn = 15;
    const QLatin1StringView text(label);
    out << text
        << QLatin1StringView("               ").first(std::max<qsizetype>(0, kColumn - text.size()))
        << value << '\n';
}

void PrintTest(const TestSummary& test, QTextStream& out) {
    Line(out, "boxes:", QStringLiteral("%1 (%2)").arg(test.boxCount).arg(BoxNumbers(test.boxMask)));
    Line(out, "samples:", QString::number(test.sampleCount));
    Line(out, "balance time:", DateText(test.balanceTime));
    for (const auto& [label, sample] :
         {std::pair{"first sample:", &test.first}, {"last sample:", &test.last}}) {
        if (*sample)
            Line(out, label,
                 QStringLiteral("%1 (sample %2)")
                     .arg(DateText((*sample)->time))
                     .arg((*sample)->number));
    }
    if (test.notesWithText)
        Line(out, "notes:",
             QStringLiteral("%1 of %2 samples have a note")
                 .arg(*test.notesWithText)
                 .arg(test.sampleCount));
}

void PrintConfig(const ConfigSummary& config, QTextStream& out) {
    Line(out, "port:", QStringLiteral("COM%1").arg(config.port));
    Line(out, "grid mode:",
         config.gridMode == 0   ? QStringLiteral("0 (compact)")
         : config.gridMode == 1 ? QStringLiteral("1 (expanded)")
                                : QString::number(config.gridMode));
    if (config.status == ConfigStatus::Loaded) {
        const qsizetype bytes = EncodeGbk(config.testFileName).size();
        Line(out, "test file:", config.testFileName);
        if (bytes >= kConfigNameMaxBytes)
            out << "               (a name is read back to its first 100 bytes at most)\n";
    } else {
        Line(out, "test file:", "(the defaults apply: Temp.tst in the data folder)");
    }
    Line(out, "balance time:", DateText(config.balanceTime));
    Line(out, "box mask:",
         QStringLiteral("0x%1 (boxes %2)")
             .arg(config.boxMask, 8, 16, QChar(u'0'))
             .arg(BoxNumbers(config.boxMask)));
    // The table as the file holds it, also when the program would not use it.
    out << QLatin1StringView("box  points  scale\n");
    for (size_t i = 0; i < config.table.size(); ++i) {
        const StoredBox& box = config.table[i];
        // Whole numbers in their columns, on the stack; the scale as the stream writes it.
        char points[24];
        std::snprintf(points, sizeof points, "%d-%d", box.firstPoint + 1, box.lastPoint + 1);
        char row[48];
        std::snprintf(row, sizeof row, "%3zu  %-6s  ", i + 1, points);
        out << QLatin1StringView(row) << box.scale << '\n';
    }
}

void DeclareInfo(QCommandLineParser&) {}

int RunInfo(const QCommandLineParser& parser, Streams& io) {
    const QString path = parser.positionalArguments().constFirst();
    const std::optional<FileReport> report = JudgeGivenFile(path, io.err);
    return report ? PrintInfo(path, *report, io) : kExitNoFile;
}

}  // namespace

int PrintInfo(const QString& path, const FileReport& report, Streams& io) {
    Line(io.out, "file:", path);
    Line(io.out, "size:", QStringLiteral("%1 bytes").arg(report.probe.size));
    if (report.probe.kind == FileKind::TestFile) {
        Line(io.out, "kind:", "test data file");
        if (report.test) PrintTest(*report.test, io.out);
    } else if (report.probe.kind == FileKind::ConfigFile) {
        Line(io.out, "kind:", "configuration file");
        if (report.config) PrintConfig(*report.config, io.out);
    }
    PrintProblems(path, report.problems, io.err);
    return report.problems.isEmpty() ? kExitOk : kExitProblems;
}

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
