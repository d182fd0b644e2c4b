// dump FILE [--sample N]: the raw readings of one stored sample (the last by default).
#include "cli_command.h"
#include "command_line.h"
#include "file_report.h"
#include "model/box_table.h"
#include "model/sample_block.h"
#include "model/test_file.h"

namespace zt::cli {
namespace {

void PrintBlock(QTextStream& out, const BoxParams& box, const SampleBlock& block) {
    out << "box " << block.SampleBox + 1 << "  " << DateText(block.SampleTime) << "  note \""
        << block.SampleNote.text() << "\"\n";
    // Points count from 0 here and from 1 in the output: FirstPoint 0 and LastPoint 3 print points
    // 1 to 4. The limits come from the file, so j is also held inside the Readings array; a
    // negative FirstPoint prints no point at all.
    for (int j = box.FirstPoint; j <= box.LastPoint && j >= 0 && j < kPointSlots; ++j) {
        const float r = block.Readings[static_cast<size_t>(j)];
        // Nine significant digits are enough to tell any two float values apart, so the text loses
        // nothing of the stored reading.
        out << "  point " << QString::number(j + 1).rightJustified(2) << "  "
            << QString::number(r, 'g', 9) << (r == kOverflowMark ? "  (overflow)" : "") << "\n";
    }
}

// No default value is passed, because "the last" is not a number the option could hold; the
// description says it in words instead.
void DeclareDump(QCommandLineParser& parser) {
    parser.addOption(ValueOption({QStringLiteral("sample")},
                                 QStringLiteral("The sample to print, from 1 (default: the last)."),
                                 QStringLiteral("N")));
}

// The sample the options name, 0 for the last; -1 when --sample is not a number from 1.
int SampleNumber(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("sample"))) return 0;
    bool ok = false;
    const int n = parser.value(QStringLiteral("sample")).toInt(&ok);
    // "0", "-2", "abc" and a number too large for int all end as -1, which keeps 0 free to mean
    // that the option was not given.
    return ok && n >= 1 ? n : -1;
}

int RunDump(const QCommandLineParser& parser, Streams& io) {
    int n = SampleNumber(parser);
    // Judged before the file is opened, so a wrong option is a usage error whatever the file is.
    if (n < 0)
        return UsageError(kDumpCommand,
                          QStringLiteral("--sample '%1': not a sample number from 1")
                              .arg(parser.value(QStringLiteral("sample"))),
                          io);
    const QString path = parser.positionalArguments().constFirst();
    QFile file;
    if (!OpenGivenFile(path, file, io.err)) return kExitNoFile;
    if (ProbeFile(file).kind != FileKind::TestFile) {
        io.err << path << ": not a test data file\n";
        return kExitProblems;
    }
    AppContext ctx;
    if (ReadTestHeader(ctx, file) != TestFileStatus::Ok) {
        // The header status alone says too little for a message, so JudgeFile examines the same
        // open file again for the lines to print.
        PrintProblems(path, JudgeFile(file).problems, io.err);
        return kExitProblems;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    // With n at 0 the second test does not refuse a file that has samples; 0 goes on to ReadSample
    // as the request for the last one.
    if (ctx.SampleCount == 0 || n > ctx.SampleCount) {
        io.err << path << ": no sample " << (n == 0 ? QStringLiteral("stored") : QString::number(n))
               << "; the file holds " << ctx.SampleCount << "\n";
        return kExitProblems;
    }
    if (ReadSample(ctx, file, n) != SampleReadStatus::Ok) {
        io.err << path << ": sample " << n << " cannot be read\n";
        return kExitProblems;
    }
    io.out << "sample " << n << " of " << ctx.SampleCount << "\n";
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        // WorkingBoxes holds box numbers from 1, while BoxTable and SampleBlocks are indexed from
        // 0: box 3 is at index 2.
        const size_t jh = static_cast<size_t>(ctx.WorkingBoxes[static_cast<size_t>(i)] - 1);
        PrintBlock(io.out, ctx.BoxTable[jh], ctx.SampleBlocks[jh]);
    }
    return kExitOk;
}

}  // namespace

// The extern declaration in cli_command.h gives this constant external linkage, which a const at
// namespace scope lacks by default, and lets RunDump name it above its definition.
const Command kDumpCommand{
    "dump",
    "FILE",
    "a test data file (*.TST)",
    "Prints the raw readings of one stored sample.",
    R"help(For every box of the sample: its number, the time and note of the sample, and the
reading of each of its points; an overflowed point reads 999999 and is marked
"(overflow)". The readings are those the file holds, before any conversion.
)help",
    R"help(  0  the sample was printed
  1  not a test data file, a damaged one, or one without that sample
  2  the file is missing or cannot be read, or wrong usage
)help",
    DeclareDump,
    RunDump};

}  // namespace zt::cli
