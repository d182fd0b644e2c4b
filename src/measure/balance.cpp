/*
 * Carries a balance from the operator's command to the result on screen. Balance first settles
 * everything that can still stop it, namely the selection, the repeat question and the old test
 * file, and leaves through EndEarly if one of them fails. Only then does it take the busy guard,
 * run one of the two box routines, write the new header and save the configuration. Failures from
 * that point on are reported to the operator but do not change the outcome, so callers must also
 * look at BoxCommError and headerWritten.
 */
#include "balance.h"

#include <QDir>

#include "balance_boxes.h"
#include "compute/date_format.h"
#include "journal_events.h"
#include "measure/box_session.h"
#include "model/box_table.h"
#include "model/config_file.h"
#include "model/test_document.h"
#include "test_file_backup.h"
#include "test_file_writer.h"

namespace zt {
namespace {

// The early ends: the sample button is usable again and nothing else changed.
BalanceResult EndEarly(BoxSession& s, BalanceOutcome outcome) {
    s.events.SampleButtonChanged(true);
    s.events.CommandStateChanged(s.ctx.BusyFlag);
    BalanceResult r;
    r.outcome = outcome;
    return r;
}

bool ConfirmRepeatedBalance(OperatorPanel& panel) {
    const QString text = MeasureTr("所有采集箱均已处于平衡状态，") + QChar('\r') +
                         MeasureTr("再次平衡前一状态将丢失。") + QChar('\r') +
                         MeasureTr("是否确认需要平衡?");
    return Ask(panel, text, QString(), MsgIcon::Exclamation, MsgButtons::OkCancel,
               MsgAnswer::Cancel) == MsgAnswer::Ok;
}

// The new test starts with a header holding the new balance; the operator must know when
// it could not be written, or every pass of the test would go nowhere.
bool WriteNewHeader(BoxSession& s) {
    AppContext& ctx = s.ctx;
    if (ctx.TestFileName.isEmpty()) return false;
    const DocumentWrite<bool> written = ctx.WriteHeader(ctx);
    // The count restarts whether or not the header could be written.
    ctx.SampleCount = 0;
    // A refusal ends here, so the operator does not get the general failure message below on top
    // of it.
    if (TellWriterRefusal(s.panel, written.heldBy)) return false;
    const bool ok = written.status;
    if (!ok)
        Tell(s.panel,
             MeasureTr("测试文件无法建立:") + QChar('\r') +
                 QDir::toNativeSeparators(ctx.TestFileName) + QChar('\r') +
                 MeasureTr("采样数据将无法保存!"),
             MeasureTr("警告"), MsgIcon::Critical);
    return ok;
}

// What the balance leaves on show once the boxes have answered.
BalanceShown BalanceView(const AppContext& ctx, const BalanceOptions& options) {
    BalanceShown shown;
    shown.blocks = ctx.SampleBlocks;
    shown.showValues = options.showResult;
    if (!options.showResult) shown.stateRows = BalanceStateRows(ctx);
    if (ctx.WorkingBoxCount > 0) {
        // WorkingBoxes holds numbers from 1 and the blocks are indexed from 0: entry 3 reads
        // SampleBlocks[2]. An entry outside the table leaves the caption empty.
        const int first = ctx.WorkingBoxes[0] - 1;
        if (first >= 0 && first < kBoxCount)
            shown.caption = MeasureTr("平衡时间:") +
                            FormatOleDate(ctx.SampleBlocks[static_cast<size_t>(first)].SampleTime,
                                          DatePattern::Dashed);
    }
    shown.boxes = ctx.BoxTable;
    return shown;
}

// What the operator sees once the boxes have answered: the balance, then the boxes that
// failed.
void ShowOutcome(BoxSession& s, const BalanceShown& shown, const BoxErrors& errors) {
    const AppContext& ctx = s.ctx;
    s.events.Balanced(shown);
    ForEachWorkingBox(ctx, [&](int jh) {
        // Both conditions must hold: a box whose Status is not 1 gets no message even if its error
        // is -1.
        if (errors[static_cast<size_t>(jh)] == -1 &&
            ctx.BoxTable[static_cast<size_t>(jh)].Status == 1)
            Tell(s.panel, QString::number(jh + 1) + MeasureTr("号机通讯出错!"), QString(),
                 MsgIcon::Critical);
    });
}

}  // namespace

BalanceResult Balance(BoxSession& s, const BalanceOptions& options) {
    AppContext& ctx = s.ctx;
    // The default result already says Busy. Returning before the button event leaves the button as
    // the running operation set it.
    if (ctx.BusyFlag) return {};
    s.events.SampleButtonChanged(false);
    // The selection is checked before the test file is touched: without a box to balance
    // the old file must not be lost.
    const int selected = options.onlySelected ? CurrentBox(ctx) : -1;
    if (options.onlySelected && selected < 0) {
        Tell(s.panel,
             MeasureTr("无当前机号被选中!") + QChar('\r') +
                 MeasureTr("可通过在机号所在行双击鼠标左键实现。"),
             MeasureTr("警告"), MsgIcon::Information);
        return EndEarly(s, BalanceOutcome::NoBoxSelected);
    }
    if (!ctx.BalanceNeeded && !ConfirmRepeatedBalance(s.panel))
        return EndEarly(s, BalanceOutcome::Declined);
    // Ready is the one answer that goes on. The others leave before a frame is sent or the
    // context's file name changes.
    switch (ClearTestFile(s, ctx.DefinedFile)) {
        case TestFileReset::Ready:
            break;
        case TestFileReset::Kept:
            return EndEarly(s, BalanceOutcome::FileKept);
        case TestFileReset::BackupFailed:
        case TestFileReset::DeleteFailed:
        case TestFileReset::Refused:
        case TestFileReset::Held:
            return EndEarly(s, BalanceOutcome::FileNotFreed);
    }

    BalanceResult result;
    result.outcome = BalanceOutcome::Balanced;
    ctx.TestFileName = ctx.DefinedFile;
    ctx.SampleCount = 0;
    // Taken only after the questions and file checks, so the early ends never hold it. It then
    // covers the header, the configuration and the messages too.
    BusyGuard busy(s);
    if (options.onlySelected)
        SingleBoxBalance(s, selected, result.BoxCommError);
    else
        AllBoxBalance(s, result.BoxCommError);
    ReportSendFailure(s, FailureReport::MessageBox);
    // Must follow the box routines, since the header takes its balance from the context they have
    // just filled.
    result.headerWritten = WriteNewHeader(s);
    // From here on the next Balance asks before repeating. Failed boxes do not alter this;
    // ShowOutcome names them.
    ctx.BalanceNeeded = false;
    if (FileFault fault; !SaveConfig(ctx, ConfigFilePath(ctx), &fault))
        Tell(s.panel, ConfigNotSavedText(ConfigFilePath(ctx), fault), MeasureTr("警告"),
             MsgIcon::Exclamation);
    // The box routines open the wait box and leave it open; it has to go before ShowOutcome puts
    // up its messages.
    s.panel.CloseWaitBox();
    result.shown = BalanceView(ctx, options);
    ShowOutcome(s, result.shown, result.BoxCommError);
    s.events.SampleButtonChanged(true);
    return result;
}

BalanceResult BalanceCommand(BoxSession& s, const std::optional<BalanceOptions>& confirmed) {
    BalanceResult result;
    // Without a value nothing is sent or journalled, and the returned outcome keeps its default,
    // Busy.
    if (confirmed) {
        const JournalSpan span(s, "balance");
        result = Balance(s, *confirmed);
    }
    s.panel.SetStatusText(CompanyStatusText());
    return result;
}

QList<QStringList> BalanceStateRows(const AppContext& ctx) {
    QList<QStringList> rows;
    ForEachWorkingBox(ctx, [&](int jh) {
        const BoxParams& box = ctx.BoxTable[static_cast<size_t>(jh)];
        QStringList row;
        // A row has a cell for each of the kBoxPoints points, so the column equals the point
        // index. Both limits are inclusive and count from 0: with FirstPoint 2 and LastPoint 5,
        // cells 2 to 5 carry text.
        for (int j = 0; j < kBoxPoints; ++j) {
            if (j < box.FirstPoint || j > box.LastPoint)
                row << QString();
            else
                row << (box.Unbalanced[static_cast<size_t>(j)] != 0 ? MeasureTr("未平衡")
                                                                    : MeasureTr("平衡"));
        }
        rows << row;
    });
    return rows;
}

}  // namespace zt
