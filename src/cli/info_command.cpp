// info FILE: a readable summary of a test data file or a configuration file.
#include <algorithm>
#include <array>
#include <charconv>

#include "cli_command.h"
#include "file_checks.h"
#include "file_report.h"
#include "model/config_file.h"
#include "model/gbk_text.h"

namespace zt::cli {
namespace {

// The blanks that fill a column of `width` after `used` characters. The stream takes
// Latin-1 text and characters as they are, where a C string or a number would become a
// string of its own first.
QLatin1StringView Blanks(qsizetype width, qsizetype used) {
    return QLatin1StringView("               ").first(std::clamp<qsizetype>(width - used, 0, 15));
}

// The decimal digits of n in `room`.
QLatin1StringView Digits(std::array<char, 8>& room, int n) {
    const char* end = std::to_chars(room.data(), room.data() + room.size(), n).ptr;
    return QLatin1StringView(room.data(), end);
}

// The label in a column of 15.
void Line(QTextStream& out, const char* label, const QString& value) {
    const QLatin1StringView text(label);
    out << text << Blanks(15, text.size()) << value << '\n';
}

// "  6  1-10    1.5": the box right-aligned in 3 columns, its points left-aligned in 6,
// the scale in the six significant digits a stream gives a float, without the stream's
// locale lookups.
void TableRow(QTextStream& out, int box, const StoredBox& stored) {
    std::array<char, 8> boxRoom, firstRoom, lastRoom;
    const QLatin1StringView number = Digits(boxRoom, box);
    const QLatin1StringView first = Digits(firstRoom, stored.firstPoint + 1);
    const QLatin1StringView last = Digits(lastRoom, stored.lastPoint + 1);
    const QLatin1StringView gap("  ");
    out << Blanks(3, number.size()) << number << gap << first << '-' << last
        << Blanks(6, first.size() + 1 + last.size()) << gap
        << QString::number(double{stored.scale}, 'g', 6) << '\n';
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
    for (size_t i = 0; i < config.table.size(); ++i)
        TableRow(out, static_cast<int>(i) + 1, config.table[i]);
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
