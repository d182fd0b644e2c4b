#include "unattended_record.h"

#include <QDir>
#include <algorithm>

#include "balance.h"
#include "balance_download.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure_common.h"
#include "model/config_file.h"
#include "model/own_test_file.h"
#include "model/test_document.h"
#include "sample_command.h"
#include "test_file_backup.h"
#include "test_file_writer.h"
#include "timed_sampling.h"

namespace zt {
namespace {

// The balance results the configuration file keeps, back into the records of the boxes
// found: the search has marked the unbalanced boxes as having none.
void RestoreKeptBalance(AppContext& ctx, const BoxRecords& kept) {
    ForEachWorkingBox(ctx, [&](int jh) {
        const BoxParams& from = kept[static_cast<size_t>(jh)];
        BoxParams& to = ctx.BoxTable[static_cast<size_t>(jh)];
        to.Unbalanced = from.Unbalanced;
        to.BalanceValue = from.BalanceValue;
    });
}

// The test file of a downloaded balance, as the new-file command starts one.
bool StartTestFile(BoxSession& s) {
    AppContext& ctx = s.ctx;
    if (ClearTestFile(s, ctx.DefinedFile) != TestFileReset::Ready) return false;
    ctx.TestFileName = ctx.DefinedFile;
    ctx.SampleCount = 0;
    ctx.CurrentSampleNo = 0;
    const DocumentWrite<bool> written = ctx.WriteHeader(ctx);
    if (TellWriterRefusal(s.panel, written.heldBy)) return false;
    if (written.status) return true;
    Tell(s.panel,
         MeasureTr("测试文件无法建立:") + QChar('\r') + QDir::toNativeSeparators(ctx.TestFileName),
         MeasureTr("警告"), MsgIcon::Critical);
    return false;
}

// The output file before anything is sent to the boxes: ours for the run (no other
// writer), and one it may replace (a file that is no test file of ours, is damaged or
// holds samples only with --overwrite; a folder, FIFO or device never).
bool CheckRecordTarget(BoxSession& s, const RecordOptions& options) {
    if (const StorablePath check = CheckStorablePath(options.outFile); check != StorablePath::Ok) {
        Tell(s.panel, StorablePathText(options.outFile, check), MeasureTr("警告"),
             MsgIcon::Critical);
        return false;
    }
    const TestFileVerdict verdict = ClassifyTestFile(options.outFile);
    const ReplaceRule rule = ReplaceRuleFor(verdict);
    if (rule == ReplaceRule::Free || (rule == ReplaceRule::AskFirst && options.overwrite))
        return HoldTestFile(s.panel, options.outFile);
    QString text = TestFileVerdictText(options.outFile, verdict);
    if (rule == ReplaceRule::AskFirst)
        text += QChar('\r') + MeasureTr("没有给出 --overwrite，原文件保持不变。");
    Tell(s.panel, text, MeasureTr("警告"), MsgIcon::Critical);
    return false;
}

RecordEnd Prepare(BoxSession& s, const RecordOptions& options, const BoxRecords& kept) {
    AppContext& ctx = s.ctx;
    StartupSearch(s);
    if (ctx.WorkingBoxCount <= 0) return RecordEnd::NoBoxes;
    ctx.DefinedFile = options.outFile;
    ctx.TestFileName = options.outFile;
    ctx.AppState = AppStateCode::Recording;
    ctx.SampleCount = 0;
    ctx.AutoSave = true;
    ctx.SelectedBoxPos = 0;
    if (!options.download) {
        const BalanceResult r = Balance(s, {});
        return r.outcome == BalanceOutcome::Balanced && r.headerWritten ? RecordEnd::Completed
                                                                        : RecordEnd::Refused;
    }
    RestoreKeptBalance(ctx, kept);
    if (BalanceDownload(s).outcome != DownloadOutcome::Balanced) return RecordEnd::NotBalanced;
    return StartTestFile(s) ? RecordEnd::Completed : RecordEnd::Refused;
}

}  // namespace

RecordResult RunRecording(BoxSession& s, const RecordOptions& options, const BoxRecords& kept) {
    RecordResult result;
    // Refused before the search: a run that cannot start must not balance the boxes or
    // start a test file first.
    if (!CheckAveraging(s.panel, std::max<int64_t>(options.intervalSeconds, 1), options.average)) {
        result.end = RecordEnd::TooManyReadings;
        return result;
    }
    if (!CheckRecordTarget(s, options)) {
        result.end = RecordEnd::Refused;
        return result;
    }
    result.end = Prepare(s, options, kept);
    if (result.end != RecordEnd::Completed) return result;
    SampleRequest request;
    request.timed = true;
    request.description = options.note;
    request.plan.description = options.note.trimmed();
    request.plan.intervalSeconds = std::max<int64_t>(options.intervalSeconds, 1);
    request.plan.count = std::max<int64_t>(options.passes, 1);
    request.plan.average = std::max<int64_t>(options.average, 1);
    const SampleResult r = SampleCommand(s, request);
    result.passesStored = r.timed.passesStored;
    if (r.outcome != SampleOutcome::Timed) {
        result.end = RecordEnd::Refused;
        return result;
    }
    switch (r.timed.end) {
        case TimedEnd::NotStarted:
            result.end = RecordEnd::TooManyReadings;
            break;
        case TimedEnd::Completed:
            result.end = RecordEnd::Completed;
            break;
        case TimedEnd::Stopped:
            result.end = RecordEnd::Stopped;
            break;
        case TimedEnd::StoreFailed:
            result.end = RecordEnd::StoreFailed;
            break;
    }
    return result;
}

}  // namespace zt
