#include "timed_sampling.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>

#include "link/clock.h"
#include "measure/box_session.h"
#include "measure_common.h"
#include "model/ole_date.h"
#include "pass_store.h"
#include "sampling_waits.h"
#include "single_sampling.h"
#include "transfer.h"

namespace zt {
namespace {

constexpr int64_t kReadingsPerSecond = 10;  // the limit of averaging: 10 s per reading

// The sums of the readings of one box's pass; a point that overflowed in any reading
// has no mean.
struct AverageBlock {
    SampleBlock block;
    std::array<double, kBoxPoints> sum{};
    std::bitset<kBoxPoints> overflow;
};

struct Run {
    BoxSession& s;
    TimedPlan plan;
    std::array<AverageBlock, kBoxCount> averages{};
    // The run's own blocks: the window may browse stored samples into the blocks it
    // shows while the run waits, and none of that may reach the file.
    SampleBlockArray blocks{};
    int64_t nextMs = 0;  // where the next wait is counted from
    int stored = 0;
};

enum class PassEnd { Done, Stopped, StoreFailed };

}  // namespace

bool CheckAveraging(OperatorPanel& panel, int64_t intervalSeconds, int64_t average) {
    if (average <= 1 || intervalSeconds >= average * kReadingsPerSecond) return true;
    const int64_t most = std::max<int64_t>(intervalSeconds / kReadingsPerSecond, 1);
    Tell(panel,
         MeasureTr("平均次数太多，超出采样间隔设置") + QChar('\r') + MeasureTr("最大平衡次数") +
             QString::number(most) + MeasureTr("次"),
         QString(), MsgIcon::Critical);
    return false;
}

namespace {

// The plan with its numbers at least 1, and TxtAve showing what was taken; nullopt when
// the readings do not fit the interval (the operator has been told).
std::optional<TimedPlan> TakePlan(BoxSession& s, const TimedPlan& given) {
    TimedPlan plan = given;
    plan.intervalSeconds = std::max<int64_t>(plan.intervalSeconds, 1);
    plan.average = std::max<int64_t>(plan.average, 1);
    plan.count = std::max<int64_t>(plan.count, 1);
    if (plan.showAverage)
        s.events.TimedRunChanged(
            {TimedRunState::Phase::Planned, QString(), QString::number(plan.average)});
    if (!CheckAveraging(s.panel, plan.intervalSeconds, plan.average)) {
        s.events.SampleButtonChanged(true);
        s.events.TimedRunChanged({TimedRunState::Phase::Refused, QString(), QString()});
        return std::nullopt;
    }
    return plan;
}

void ZeroAverages(Run& run) {
    ForEachWorkingBox(run.s.ctx, [&](int jh) {
        AverageBlock& a = run.averages[static_cast<size_t>(jh)];
        a.sum.fill(0);
        a.overflow.reset();
        std::fill_n(a.block.Readings.begin(), kBoxPoints, 0.0f);
    });
}

void AddReading(Run& run, int jh, const SampleBlock& reading, int passNo) {
    AverageBlock& a = run.averages[static_cast<size_t>(jh)];
    a.block.SampleTime = reading.SampleTime;
    a.block.SampleNote.setText(
        (run.plan.description + '-' + QString::number(passNo)).left(kNoteWidth));
    a.block.SampleBox = static_cast<int16_t>(jh);
    for (size_t j = 0; j < kBoxPoints; ++j) {
        if (reading.Readings[j] == kOverflowMark) a.overflow.set(j);
        a.sum[j] += reading.Readings[j];
    }
}

// The means replace the pass's blocks, which are appended to the file. A box that failed
// a transfer in any reading of the pass has a mean of readings it never delivered: its
// block says so in the file, as a single pass's block does, instead of passing for good.
StoreResult StoreMeans(Run& run, const QList<int>& unreliable) {
    AppContext& ctx = run.s.ctx;
    const auto n = static_cast<double>(run.plan.average);
    ForEachWorkingBox(ctx, [&](int jh) {
        AverageBlock& a = run.averages[static_cast<size_t>(jh)];
        for (size_t j = 0; j < kBoxPoints; ++j)
            a.block.Readings[j] = a.overflow[j] ? kOverflowMark : static_cast<float>(a.sum[j] / n);
        if (unreliable.contains(jh + 1)) a.block.SampleNote.setText(UnreliableNote());
        run.blocks[static_cast<size_t>(jh)] = a.block;
    });
    const StoreResult r = StorePass(run.s, run.blocks, true);
    ctx.SampleBlocks = run.blocks;
    ZeroAverages(run);
    if (r == StoreResult::Stored) {
        ++run.stored;
        ctx.CurrentSampleNo = ctx.SampleCount;
    }
    return r;
}

// One reading of every working box, added to the sums of pass passNo.
void TakeReading(Run& run, int passNo, double t, BoxErrors& errors, QList<int>& unreliable) {
    AppContext& ctx = run.s.ctx;
    ForEachWorkingBox(ctx, [&](int jh) {
        SampleBlock& block = run.blocks[static_cast<size_t>(jh)];
        block.SampleNote = PassNote(run.plan.description);
        block.SampleTime = t;
        block = TransferBox(run.s, jh, block, errors, FailureReport::Notice);
        if (errors[static_cast<size_t>(jh)] == -1 && !unreliable.contains(jh + 1))
            unreliable << jh + 1;
        AddReading(run, jh, block, passNo);
    });
}

PassEnd RunPass(Run& run, int passNo) {
    BoxSession& s = run.s;
    AppContext& ctx = s.ctx;
    BoxErrors errors{};
    QList<int> unreliable;
    PassEnd end = PassEnd::Stopped;
    bool stored = false;
    for (int64_t k = 1; k <= run.plan.average && !ctx.StopRequest; ++k) {
        s.clock.ProcessEvents();
        if (ctx.StopRequest) break;
        s.panel.SetStatusText(MeasureTr("正在进行采样，请等待..."));
        const Moment t = TakeMoment(s);
        run.nextMs = t.secondMs;
        MeasureAllBoxes(s);
        if (ctx.StopRequest) break;
        TakeReading(run, passNo, t.ole, errors, unreliable);
        ReportSendFailure(s, FailureReport::Notice);
        if (k < run.plan.average) continue;
        const StoreResult r = StoreMeans(run, unreliable);
        stored = r == StoreResult::Stored;
        end = stored ? PassEnd::Done : PassEnd::StoreFailed;
        PassReport report{passNo, FromOleDate(t.ole), stored, stored ? ctx.SampleCount : 0,
                          unreliable};
        s.events.PassFinished(report);
    }
    s.events.PassOnShow(ShownPassOf(ctx, stored));
    return end;
}

// Until the start day and the start time of day; no pass before them.
void WaitForStart(BoxSession& s, const TimedPlan& plan) {
    if (plan.waitForDay) WaitForDay(s, plan.startDay);
    if (!plan.waitForTime) return;
    const QDateTime now = s.clock.Now();
    const QTime& at = plan.startTime;
    const int64_t wait = 3600 * (at.hour() - now.time().hour()) +
                         60 * (at.minute() - now.time().minute()) +
                         (at.second() - now.time().second());
    (void)WaitSeconds(s, wait, TakeMoment(s).secondMs);
}

void EndRun(BoxSession& s) {
    s.panel.SetStatusText(CompanyStatusText());
    s.panel.SetStatusText(QStringLiteral(" "));
    s.events.SampleButtonChanged(true);
    s.events.TimedRunChanged({TimedRunState::Phase::Ended, QString(), QString()});
}

}  // namespace

TimedResult TimedSampling(BoxSession& s, const TimedPlan& given) {
    AppContext& ctx = s.ctx;
    TimedResult result;
    s.events.SampleButtonChanged(false);
    const std::optional<TimedPlan> plan = TakePlan(s, given);
    if (!plan) return result;
    Run run{s, *plan};
    run.blocks = ctx.SampleBlocks;
    run.nextMs = s.clock.MonotonicMs() - (run.plan.intervalSeconds + 1) * 1000;

    ctx.StopRequest = false;
    s.events.TimedRunChanged({TimedRunState::Phase::Started,
                              run.plan.showCount ? QString::number(run.plan.count) : QString(),
                              QString()});
    // Busy from here on: a search or a balance in the middle of a run would change the
    // boxes the file is written for.
    BusyGuard busy(s);
    WaitForStart(s, run.plan);
    ZeroAverages(run);

    result.end = TimedEnd::Completed;
    for (int64_t i = 1; i <= run.plan.count && result.end == TimedEnd::Completed; ++i) {
        if (ctx.StopRequest || WaitSeconds(s, run.plan.intervalSeconds, run.nextMs) < 0 ||
            ctx.StopRequest) {
            result.end = TimedEnd::Stopped;
            break;
        }
        const PassEnd end = RunPass(run, static_cast<int>(std::min<int64_t>(i, INT32_MAX)));
        if (end == PassEnd::Stopped) result.end = TimedEnd::Stopped;
        if (end == PassEnd::StoreFailed) result.end = TimedEnd::StoreFailed;
    }
    result.passesStored = run.stored;
    EndRun(s);
    busy.Release();
    return result;
}

}  // namespace zt
