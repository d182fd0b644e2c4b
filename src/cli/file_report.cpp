/*
 * Turns an open file or a buffer into one report value. The head bytes decide the kind: a test
 * file then goes through the header reader, the working list, the summary and the block checks,
 * while a configuration file is judged from the head alone. Each judgement works in an AppContext
 * of its own, and the order of its steps matters because each reads what the one before left
 * there. A file that could not be opened gives no report.
 */
#include "file_report.h"

#include <QFile>
#include <algorithm>

#include "file_checks.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt::cli {
namespace {

// After ReadTestHeader accepted the file and the working list is built.
TestSummary SummariseTest(QIODevice& file, AppContext& ctx) {
    TestSummary summary;
    summary.boxCount = ctx.WorkingBoxCount;
    summary.boxMask = ctx.BoxMask;
    summary.sampleCount = ctx.SampleCount;
    summary.balanceTime = ctx.BalanceTime;
    // Without samples or working boxes the optional values stay empty, so WorkingBoxes[0] is read
    // only when the list has an entry.
    if (ctx.SampleCount <= 0 || ctx.WorkingBoxCount <= 0) return summary;
    // The list holds box numbers from 1, the blocks are indexed from 0: box 5 gives index 4.
    const size_t first = static_cast<size_t>(ctx.WorkingBoxes[0] - 1);
    // The time is copied out at once because ReadSample works in the shared ctx, where the next
    // call may overwrite it. A sample that cannot be read leaves its value empty and does not stop
    // the summary.
    const auto stored = [&](int n) -> std::optional<TestSummary::StoredSample> {
        if (ReadSample(ctx, file, n) != SampleReadStatus::Ok) return std::nullopt;
        return TestSummary::StoredSample{n, ctx.SampleBlocks[first].SampleTime};
    };
    summary.first = stored(1);
    summary.last = stored(0);
    const QStringList notes = LoadSampleNotes(ctx, file);
    summary.notesWithText =
        std::count_if(notes.begin(), notes.end(), [](const QString& s) { return !s.isEmpty(); });
    return summary;
}

void JudgeTest(QIODevice& file, FileReport& report) {
    AppContext ctx;
    HeaderCheck check = HeaderCheck::Ok;
    // A refused header ends the judgement with one problem and no summary, since the working list
    // must be built from accepted fields.
    if (ReadTestHeader(ctx, file, &check) != TestFileStatus::Ok) {
        report.problems = QStringList{HeaderProblem(check, report.probe)};
        return;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    report.test = SummariseTest(file, ctx);
    report.problems = BlockProblems(file, ctx);
}

// The records as the file holds them, up to the first one it cuts; each judged alone
// only when asked (the program refused the table).
std::vector<StoredBox> StoredTable(const QByteArray& head, bool judge) {
    std::vector<StoredBox> table;
    table.reserve(kBoxCount);
    ByteReader in(head);
    in.Skip(static_cast<size_t>(kConfigTableOffset));
    BoxParams box;
    // A record that cannot be read ends the loop: a table cut within its third record gives two
    // entries. An entry's index is its box number minus one.
    for (int i = 0; i < kBoxCount && ReadBoxRecord(in, box); ++i)
        table.push_back(
            {box.FirstPoint, box.LastPoint, box.BoxScale, !judge || CheckBoxParams(box)});
    return table;
}

// The head holds every byte the configuration file's reader looks at.
void JudgeConfig(const QByteArray& head, FileReport& report) {
    AppContext ctx;
    ConfigFileFacts facts;
    const ConfigStatus status = ParseConfig(ctx, head, &facts);
    std::vector<StoredBox> table;
    // A file refused before its table keeps no value worth a summary.
    const bool summarised =
        status != ConfigStatus::Truncated && status != ConfigStatus::WrongMarker;
    if (summarised)
        table = StoredTable(head,
                            status == ConfigStatus::NoEndText || status == ConfigStatus::BadParams);
    report.problems = ConfigFileProblems(status, facts, report.probe, table);
    if (!summarised) return;
    // The table is moved only now, after ConfigFileProblems has read it.
    report.config = ConfigSummary{
        status,          ctx.ComPortNo,
        ctx.GridMode,    status == ConfigStatus::Loaded ? ctx.TestFileName : QString(),
        ctx.BalanceTime, ctx.BoxMask,
        std::move(table)};
}

}  // namespace

FileReport JudgeFile(QIODevice& file) {
    return JudgeFile(file, ReadHead(file));
}

FileReport JudgeFile(QIODevice& file, const QByteArray& head) {
    FileReport report;
    // The size comes from the device because the head may hold only the start of the file.
    report.probe = ProbeHead(head, file.size());
    switch (report.probe.kind) {
        case FileKind::Empty:
        case FileKind::Foreign:
            report.problems = QStringList{KindProblem(report.probe)};
            break;
        case FileKind::TestFile:
            JudgeTest(file, report);
            break;
        case FileKind::ConfigFile:
            JudgeConfig(head, report);
            break;
    }
    return report;
}

void PrintProblems(const QString& path, const QStringList& problems, QTextStream& err) {
    for (const QString& line : problems)
        err << path << QLatin1StringView(": ") << line << '\n';
}

std::optional<FileReport> JudgeGivenFile(const QString& path, QTextStream& err) {
    QFile file;
    if (!OpenGivenFile(path, file, err)) return std::nullopt;
    return JudgeFile(file);
}

}  // namespace zt::cli
