/*
 * Sends the kept balance results back to the boxes and then asks the boxes themselves whether they
 * took them. DownloadBox gives one box its range and then its data; it ignores both replies, so
 * success rests on CheckBoxStates alone. Only when that check returns 1 does the program move to
 * the recording state and clear BalanceNeeded.
 */
#include "balance_download.h"

#include "journal_events.h"
#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure_common.h"

namespace zt {
namespace {

constexpr int kAfterRangeMs = 100;
constexpr int kAfterBoxMs = 1000;

void DownloadBox(BoxSession& s, int entry) {
    // Entries count from 1, the table and the frames' box index from 0: entry 3 uses record 2.
    const int jh = entry - 1;
    const BoxParams& box = s.ctx.BoxTable[static_cast<size_t>(jh)];
    s.panel.SetWaitLine(MeasureTr("正在恢复下位机状态，") + QString::number(entry) +
                        MeasureTr("号机..."));
    s.panel.SetStatusText(MeasureTr("起始测点：") + QString::number(box.FirstPoint + 1) +
                          MeasureTr("  结束测点：") + QString::number(box.LastPoint + 1));
    (void)BuildFrame(s.link, jh, kRangeCommand, box.FirstPoint + 1, box.LastPoint + 1, 3);
    s.link.SendFrame(kFrameSize);
    (void)s.link.ReceiveReply(kStatusReplySize, kShortReplyTimeout, jh);
    s.clock.Pause(kAfterRangeMs);
    const int n = BuildDownloadFrame(s.link, jh, box);
    s.link.SendFrame(n);
    // The box may echo the frame; nothing in the echo is used.
    (void)s.link.ReceiveReply(kDownloadFrameSize, kShortReplyTimeout);
}

}  // namespace

DownloadResult BalanceDownload(BoxSession& s) {
    AppContext& ctx = s.ctx;
    DownloadResult result;
    if (ctx.BusyFlag) return result;
    const JournalSpan span(s, "balance-download");
    result.outcome = DownloadOutcome::NoBoxes;
    if (ctx.WorkingBoxCount <= 0) return result;
    BusyGuard busy(s);
    s.panel.ShowWaitBox(MeasureTr("正在恢复下位机状态，请等待..."), QString());
    ForEachWorkingBox(ctx, [&](int jh) {
        // A listed box whose Status is not 1 is sent nothing, but the pause still follows it.
        if (ctx.BoxTable[static_cast<size_t>(jh)].Status == 1) DownloadBox(s, jh + 1);
        s.clock.Pause(kAfterBoxMs);
    });
    result.checkCode = CheckBoxStates(s);
    if (result.checkCode != 1) {
        result.outcome = DownloadOutcome::NotAllBalanced;
        s.panel.CloseWaitBox();
        return result;
    }
    result.outcome = DownloadOutcome::Balanced;
    ctx.AppState = AppStateCode::Recording;
    s.events.BoxesChanged(BoxesOf(ctx, BoxChange::States));
    s.panel.CloseWaitBox();
    ctx.BalanceNeeded = false;
    // Released by hand before the second BoxesChanged, so that listeners are told again once the
    // operation is no longer busy; the first event came while it still was.
    busy.Release();
    s.events.BoxesChanged(BoxesOf(ctx, BoxChange::States));
    s.panel.SetStatusText(CompanyStatusText());
    return result;
}

}  // namespace zt
