/*
 * Balances boxes over the line, either all at once by a broadcast or a single one by address. Both
 * ways send the range, then the measure command, wait for the readings to settle and fetch them
 * with ReadBalanceReply. Replies are parsed into copies of the sample blocks, which go back into
 * the context only when the collecting is over. The error entry of a box becomes -1 when its
 * replies stay too short and 0 once a reply of full length has been parsed, even a rejected one.
 */
#include "balance_boxes.h"

#include "journal_events.h"
#include "link/clock.h"
#include "link/journal.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"

namespace zt {
namespace {

// Limits short replies and rejects separately, so one box can be asked up to five times: two short
// replies, two rejects and a fifth request that ends the loop either way.
constexpr int kTries = 3;
constexpr int kAfterRangeMs = 200;
constexpr int kBeforeBroadcastMs = 100;
constexpr int kAllSettleExtraMs = 1000;
constexpr int kSingleSettleExtraMs = 500;
constexpr int kAllRetryPauseMs = 5000;
constexpr int kSingleRetryPauseMs = 1000;

// The table counts points from 0 and the frame from 1: FirstPoint 0 and LastPoint 9 are sent as 1
// and 10.
int Frame(BoxSession& s, int jh, int code, bool cleared) {
    const BoxParams& box = s.ctx.BoxTable[static_cast<size_t>(jh)];
    return cleared ? BuildClearedFrame(s.link, jh, code, box.FirstPoint + 1, box.LastPoint + 1, 3)
                   : BuildFrame(s.link, jh, code, box.FirstPoint + 1, box.LastPoint + 1, 3);
}

// The read command and its reply, aligned on the box's header; the number of reply bytes
// from the header on.
int ReadBalanceReply(BoxSession& s, int jh) {
    (void)Frame(s, jh, kReadCommand, true);
    s.link.SendFrame(kFrameSize);
    const int m = s.ctx.BoxTable[static_cast<size_t>(jh)].PointCount();
    return s.link.AlignReply(jh, s.link.ReceiveReply(DataReplySize(m), kDataReplyTimeout, jh));
}

// Box jh's reply to the all-box balance into its block.
void CollectBalance(BoxSession& s, int jh, BoxErrors& errors, SampleBlock& block) {
    BoxParams& box = s.ctx.BoxTable[static_cast<size_t>(jh)];
    int16_t& error = errors[static_cast<size_t>(jh)];
    // A note from an earlier pass would describe this block wrongly.
    block.SampleNote.setText(QString());
    int tries = 0;
    int rejects = 0;
    for (;;) {
        s.panel.SetStatusText(MeasureTr("正在传送") + QString::number(jh + 1) +
                              MeasureTr("号机平衡数据，请等待..."));
        const int count = ReadBalanceReply(s, jh);
        // A reply must hold at least 7 bytes per point to be parsed: for 10 points, 69 bytes count
        // as short and 70 pass.
        if (count < 7 * box.PointCount()) {
            JournalRetry(s, jh, tries + 1, "short");
            if (++tries < kTries) {
                s.clock.Pause(kAllRetryPauseMs);
                continue;
            }
            error = -1;
            break;
        }
        const int r = ParseBalanceReply(s.link.Reply(), jh, box, block);
        error = 0;
        if (r < 0) JournalReject(s, jh, rejects + 1, r);
        // A reject is asked again at once, without the pause a short reply gets. The third one
        // falls through and ends the loop with error 0; the note below then marks the block.
        if (r < 0 && ++rejects < kTries) continue;
        box.NeedBalance = 0;
        break;
    }
    // Reaching either limit marks the block. A box that answers well after two short replies has
    // tries at 2 and keeps the empty note.
    if (tries >= kTries || rejects >= kTries) block.SampleNote.setText(UnreliableNote());
    block.SampleBox = static_cast<int16_t>(jh);
    block.SampleTime = s.ctx.BalanceTime;
}

}  // namespace

void AllBoxBalance(BoxSession& s, BoxErrors& errors) {
    AppContext& ctx = s.ctx;
    const int n = WidestPointCount(ctx);
    // Taken once before the first frame, so the blocks of all working boxes carry the same time
    // however long collecting takes.
    ctx.BalanceTime = NowForStorage(s);
    s.panel.ShowWaitBox(MeasureTr("正在进行平衡，请等待..."), QString());
    ForEachWorkingBox(ctx, [&](int jh) {
        (void)Frame(s, jh, kRangeCommand, false);
        s.link.SendFrame(kFrameSize);
        ctx.BoxTable[static_cast<size_t>(jh)].NeedBalance = 0;
        s.clock.Pause(kAfterRangeMs);
    });
    s.clock.Pause(kBeforeBroadcastMs);
    const BoxParams& first = ctx.BoxTable[0];
    (void)BuildBroadcast(s.link, kMeasureCommand, first.FirstPoint + 1, first.LastPoint + 1, 3);
    s.link.SendFrame(kFrameSize);
    // One wait serves every box after the broadcast, so it is sized for the box with the most
    // points.
    s.clock.Pause(SettleTime(n));
    s.clock.Pause(kAllSettleExtraMs);
    // The balance readings are gathered apart from the blocks the window shows, which it
    // may fill with a stored sample while the balance waits on the line.
    SampleBlockArray blocks = ctx.SampleBlocks;
    ForEachWorkingBox(
        ctx, [&](int jh) { CollectBalance(s, jh, errors, blocks[static_cast<size_t>(jh)]); });
    ctx.SampleBlocks = blocks;
}

void SingleBoxBalance(BoxSession& s, int jh, BoxErrors& errors) {
    AppContext& ctx = s.ctx;
    BoxParams& box = ctx.BoxTable[static_cast<size_t>(jh)];
    const int m = box.PointCount();
    s.panel.ShowWaitBox(QString::number(jh + 1) + MeasureTr("号机正在平衡，请等待..."), QString());
    // The range has to reach the box before it measures. Each status reply is waited for but not
    // used, which keeps its bytes from running into the next exchange.
    for (const int code : {kRangeCommand, kMeasureCommand}) {
        (void)Frame(s, jh, code, false);
        s.link.SendFrame(kFrameSize);
        (void)s.link.ReceiveReply(kStatusReplySize, kShortReplyTimeout, jh);
    }
    s.clock.Pause(SettleTime(m));
    s.clock.Pause(kSingleSettleExtraMs);
    // Starts from the box's present block, so if every reply is short the earlier readings are
    // still in it when it is stored again.
    SampleBlock block = ctx.SampleBlocks[static_cast<size_t>(jh)];
    int16_t& error = errors[static_cast<size_t>(jh)];
    int tries = 0;
    int rejects = 0;
    for (;;) {
        if (ReadBalanceReply(s, jh) < 7 * m) {
            JournalRetry(s, jh, tries + 1, "short");
            if (++tries < kTries) {
                s.clock.Pause(kSingleRetryPauseMs);
                continue;
            }
            error = -1;
            break;
        }
        const int r = ParseBalanceReply(s.link.Reply(), jh, box, block);
        box.NeedBalance = 0;
        error = 0;
        if (r < 0) JournalReject(s, jh, rejects + 1, r);
        if (r < 0 && ++rejects < kTries) continue;
        break;
    }
    block.SampleBox = static_cast<int16_t>(jh);
    block.SampleTime = ctx.BalanceTime;
    ctx.SampleBlocks[static_cast<size_t>(jh)] = block;
}

}  // namespace zt
