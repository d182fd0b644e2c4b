// dump FILE [--sample N]: the raw readings of one stored sample (the last by default).
#include "cli_command.h"
#include "file_checks.h"
#include "model/box_table.h"
#include "model/sample_block.h"
#include "model/test_file.h"

namespace zt::cli {
namespace {

void PrintBlock(QTextStream& out, const BoxParams& box, const SampleBlock& block) {
    out << "box " << block.SampleBox + 1 << "  " << DateText(block.SampleTime) << "  note \""
        << block.SampleNote.text() << "\"\n";
    for (int j = box.FirstPoint; j <= box.LastPoint && j >= 0 && j < kPointSlots; ++j) {
        const float r = block.Readings[static_cast<size_t>(j)];
        out << "  point " << QString::number(j + 1).rightJustified(2) << "  "
            << QString::number(r, 'g', 9) << (r == kOverflowMark ? "  (overflow)" : "") << "\n";
    }
}

int RunDump(const QStringList& args, Streams& io) {
    int n = 0;
    bool ok = args.size() == 1;
    if (args.size() == 3 && args[1] == "--sample") n = args[2].toInt(&ok);
    if (!ok || (args.size() == 3 && n < 1)) {
        io.err << "usage: zt4610-tool dump FILE [--sample N]   (N from 1)\n";
        return kExitNoFile;
    }
    const QString& path = args[0];
    FileProbe probe;
    if (!ProbeFile(path, probe, io.err)) return kExitNoFile;
    if (probe.kind != FileKind::TestFile) {
        io.out << path << ": not a test data file\n";
        return kExitProblems;
    }
    AppContext ctx;
    if (ReadTestHeader(ctx, path) != TestFileStatus::Ok) {
        for (const QString& line : FileProblems(path, probe))
            io.out << path << ": " << line << "\n";
        return kExitProblems;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    if (ctx.SampleCount == 0 || n > ctx.SampleCount) {
        io.out << path << ": no sample " << (n == 0 ? QStringLiteral("stored") : QString::number(n))
               << "; the file holds " << ctx.SampleCount << "\n";
        return kExitProblems;
    }
    if (ReadSample(ctx, path, n) != SampleReadStatus::Ok) {
        io.out << path << ": sample " << n << " cannot be read\n";
        return kExitProblems;
    }
    io.out << "sample " << n << " of " << ctx.SampleCount << "\n";
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const size_t jh = static_cast<size_t>(ctx.WorkingBoxes[static_cast<size_t>(i)] - 1);
        PrintBlock(io.out, ctx.BoxTable[jh], ctx.SampleBlocks[jh]);
    }
    return kExitOk;
}

}  // namespace

const Command kDumpCommand{"dump", "FILE [--sample N]",
                           "the raw readings of sample N (the last when N is not given)", RunDump};

}  // namespace zt::cli
