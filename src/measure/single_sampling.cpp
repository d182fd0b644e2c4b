/*
 * Takes one pass of all working boxes: a broadcast starts the measurement, the boxes settle, then
 * they are read one after another into blocks local to the pass. With saving on, the pass is
 * stored before it is shown; with saving off, the operator is asked after seeing it. PassFinished
 * comes last, when it is settled whether the pass was stored.
 */
#include "single_sampling.h"

#include "journal_events.h"
#include "link/clock.h"
#include "link/journal.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "model/ole_date.h"
#include "pass_store.h"
#include "transfer.h"

namespace zt {
namespace {

constexpr int kAfterSettleMs = 1000;

bool Recording(const AppContext& ctx) {
    return !ctx.DefinedFile.isEmpty() && ctx.AppState == AppStateCode::Recording;
}

// What the operator learns after the pass: the boxes that failed, the values, the curves.
void ShowPass(BoxSession& s, const BoxErrors& errors, bool stored) {
    AppContext& ctx = s.ctx;
    ForEachWorkingBox(ctx, [&](int jh) {
        // A failed box whose Status is not 1 gets no message box here, but Report still lists it
        // as unreliable.
        if (errors[static_cast<size_t>(jh)] == -1 &&
            ctx.BoxTable[static_cast<size_t>(jh)].Status == 1)
            Tell(s.panel, QString::number(jh + 1) + MeasureTr("号机箱通讯出错!"), MeasureTr("警告"),
                 MsgIcon::Critical);
    });
    s.events.SampleButtonChanged(true);
    s.events.PassOnShow(ShownPassOf(ctx, stored));
}

// Storing the pass when saving is off or no test is being recorded.
bool StoreAfterShowing(BoxSession& s, const SampleBlockArray& blocks) {
    AppContext& ctx = s.ctx;
    if (!Recording(ctx)) {
        Tell(s.panel,
             MeasureTr("注意:未定义测试文件名称,数据未保存!") + QChar('\r') +
                 MeasureTr("请从新建文件开始定义文件名称!"),
             MeasureTr("警告"), MsgIcon::Information);
        return false;
    }
    // With saving on, SinglePass has already tried to store this pass, so a second append must not
    // follow. The false does no harm to an earlier success, since the caller only ever raises its
    // stored flag.
    if (ctx.AutoSave) return false;
    if (Ask(s.panel, MeasureTr("采样数据未存盘,是否保存?"), MeasureTr("提示"), MsgIcon::Question,
            MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
        return false;
    const bool stored = StorePass(s, blocks, false) == StoreResult::Stored;
    if (stored) ctx.CurrentSampleNo = ctx.SampleCount;
    return stored;
}

PassReport Report(const AppContext& ctx, const BoxErrors& errors, double time, bool stored) {
    PassReport r;
    r.passNo = 1;
    r.time = FromOleDate(time);
    r.stored = stored;
    r.sampleNo = stored ? ctx.SampleCount : 0;
    ForEachWorkingBox(ctx, [&](int jh) {
        if (errors[static_cast<size_t>(jh)] == -1) r.unreliableBoxes << jh + 1;
    });
    return r;
}

}  // namespace

void MeasureAllBoxes(BoxSession& s) {
    // The frame carries box 0's range with one added to each end: a FirstPoint of 0 and a
    // LastPoint of 9 go out as 1 and 10.
    const BoxParams& first = s.ctx.BoxTable[0];
    (void)BuildBroadcast(s.link, kMeasureCommand, first.FirstPoint + 1, first.LastPoint + 1, 3);
    s.link.SendFrame(kFrameSize);
    Journalled(s, QStringLiteral("measure"), QStringLiteral("boxes=%1").arg(s.ctx.WorkingBoxCount));
    // The caller starts reading as soon as this function returns, so both pauses must stay here;
    // the first is sized for the box with the most points.
    s.clock.Pause(SettleTime(WidestPointCount(s.ctx)));
    s.clock.Pause(kAfterSettleMs);
}

SinglePassResult SinglePass(BoxSession& s, const QString& description) {
    AppContext& ctx = s.ctx;
    SinglePassResult result;
    const NoteText note = PassNote(description);
    s.events.SampleButtonChanged(false);
    ctx.FreshSampleFlag = true;
    // Held until the function returns, through the message boxes too: a sample command given while
    // a question is open ends at SampleCommand's busy check.
    BusyGuard busy(s);
    s.panel.ShowWaitBox(MeasureTr("正在进行采样，请等待..."), QString());
    // Taken once before measuring, so the blocks of all working boxes carry the same time however
    // long the transfers last.
    const double t = NowForStorage(s);
    // The pass is assembled in blocks of its own: while it waits on the line the window
    // may browse stored samples into the blocks it shows.
    result.blocks = ctx.SampleBlocks;
    MeasureAllBoxes(s);
    ForEachWorkingBox(ctx, [&](int jh) {
        SampleBlock& block = result.blocks[static_cast<size_t>(jh)];
        block.SampleNote = note;
        block.SampleTime = t;
        block = TransferBox(s, jh, block, result.BoxCommError);
    });
    if (Recording(ctx) && ctx.AutoSave)
        result.stored = StorePass(s, result.blocks, false) == StoreResult::Stored;
    s.panel.CloseWaitBox();
    ReportSendFailure(s, FailureReport::MessageBox);
    // SampleCount has already grown if the automatic store succeeded. The number and the blocks
    // are put into the context before ShowPass, which builds its event from there.
    ctx.CurrentSampleNo = ctx.SampleCount;
    ctx.SampleBlocks = result.blocks;
    ShowPass(s, result.BoxCommError, result.stored);
    if (StoreAfterShowing(s, result.blocks)) result.stored = true;
    s.events.PassFinished(Report(ctx, result.BoxCommError, t, result.stored));
    s.panel.SetStatusText(CompanyStatusText());
    return result;
}

}  // namespace zt
