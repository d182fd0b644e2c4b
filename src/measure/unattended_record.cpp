#include "unattended_record.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

#include "balance.h"
#include "balance_download.h"
#include "compute/date_format.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure_common.h"
#include "model/config_file.h"
#include "model/own_test_file.h"
#include "model/test_file.h"
#include "sample_command.h"
#include "test_file_backup.h"
#include "test_file_writer.h"
#include "timed_sampling.h"

namespace zt {
namespace {

QString OneLine(QString text) {
    return text.replace(QChar('\r'), QStringLiteral("\n    "));
}

// The caption of the button the terminal chose, as the message box would show it.
QString AnswerName(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::Ok:
            return MeasureTr("确定");
        case MsgAnswer::Cancel:
            return MeasureTr("取消");
        case MsgAnswer::Yes:
            return MeasureTr("是");
        case MsgAnswer::No:
            return MeasureTr("否");
    }
    return {};
}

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
    if (CreateTestHeader(ctx, ctx.TestFileName)) return true;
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

MsgAnswer TerminalPanel::ShowMessage(const Message& m) {
    if (!m.title.isEmpty()) out_ << m.title << QCoreApplication::translate("zt", "：");
    out_ << OneLine(m.text) << '\n';
    MsgAnswer answer = m.defaultAnswer;
    if (m.buttons == MsgButtons::OkCancel) answer = MsgAnswer::Ok;
    if (m.buttons == MsgButtons::YesNo) answer = overwrite_ ? MsgAnswer::Yes : MsgAnswer::No;
    if (m.buttons != MsgButtons::Ok)
        out_ << QCoreApplication::translate("zt", "  → 自动回答：") << AnswerName(answer) << '\n';
    out_.flush();
    return answer;
}

void TerminalPanel::ShowWaitBox(const QString& firstLine, const QString&) {
    SetWaitLine(firstLine);
}

void TerminalPanel::SetWaitLine(const QString& firstLine) {
    out_ << firstLine << '\n';
    out_.flush();
}

void TerminalPanel::PassFinished(const PassReport& r) {
    QStringList boxes;
    for (const int b : r.unreliableBoxes)
        boxes << QString::number(b);
    out_ << "pass " << r.passNo << "  " << FormatDate(r.time, DatePattern::Dashed) << "  "
         << (r.stored ? QStringLiteral("sample %1").arg(r.sampleNo) : QStringLiteral("NOT STORED"))
         << "  unreliable: " << (boxes.isEmpty() ? QStringLiteral("none") : boxes.join(' '))
         << '\n';
    out_.flush();
}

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
    request.intervalText = QString::number(std::max<int64_t>(options.intervalSeconds, 1));
    request.unitIndex = 0;
    request.countText = QString::number(std::max<int64_t>(options.passes, 1));
    request.averageText = QString::number(std::max<int64_t>(options.average, 1));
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
