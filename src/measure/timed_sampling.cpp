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

constexpr int64_t kNumberCap = 1'000'000'000'000;
constexpr int64_t kReadingsPerSecond = 10;  // the limit of averaging: 10 s per reading

struct Settings {
    QString description;
    int64_t interval = 1;
    int64_t average = 1;
    int64_t count = 1;
};

// The sums of the readings of one box's pass; a point that overflowed in any reading
// has no mean.
struct AverageBlock {
    SampleBlock block;
    std::array<double, kBoxPoints> sum{};
    std::bitset<kBoxPoints> overflow;
};

struct Run {
    BoxSession& s;
    Settings settings;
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

std::optional<Settings> ReadSettings(BoxSession& s, const SampleRequest& request) {
    Settings st;
    st.description = request.description.trimmed();
    st.interval = IntervalSeconds(request.intervalText, request.unitIndex);
    st.average = TypedNumber(request.averageText);
    if (st.average <= 1) {
        st.average = 1;
        s.panel.SetAverageText(QStringLiteral("1"));
    }
    if (!CheckAveraging(s.panel, st.interval, st.average)) {
        s.panel.SetSampleButtonEnabled(true);
        s.panel.FocusAverage();
        return std::nullopt;
    }
    return st;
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
        (run.settings.description + '-' + QString::number(passNo)).left(kNoteWidth));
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
    const auto n = static_cast<double>(run.settings.average);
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
        block.SampleNote = PassNote(run.settings.description);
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
    for (int64_t k = 1; k <= run.settings.average && !ctx.StopRequest; ++k) {
        s.clock.ProcessEvents();
        if (ctx.StopRequest) break;
        s.panel.SetStatusText(MeasureTr("正在进行采样，请等待..."));
        const Moment t = TakeMoment(s);
        run.nextMs = t.secondMs;
        MeasureAllBoxes(s);
        if (ctx.StopRequest) break;
        TakeReading(run, passNo, t.ole, errors, unreliable);
        ReportSendFailure(s, FailureReport::Notice);
        if (k < run.settings.average) continue;
        const StoreResult r = StoreMeans(run, unreliable);
        stored = r == StoreResult::Stored;
        end = stored ? PassEnd::Done : PassEnd::StoreFailed;
        PassReport report{passNo, FromOleDate(t.ole), stored, stored ? ctx.SampleCount : 0,
                          unreliable};
        s.panel.PassFinished(report);
    }
    s.panel.ShowSampleValues();
    ShowSampleCaption(ctx, s.panel);
    if (ctx.CurveShown && ctx.AutoSave && stored) {
        s.panel.AppendCurvePoint();
        s.panel.DrawCurves();
    }
    return end;
}

// Until the start day and the start time of day; no pass before them.
void WaitForStart(BoxSession& s, const SampleRequest& request) {
    if (request.waitForDay) WaitForDay(s, request.startDay);
    if (!request.waitForTime) return;
    const QDateTime now = s.clock.Now();
    const QTime& at = request.startTime;
    const int64_t wait = 3600 * (at.hour() - now.time().hour()) +
                         60 * (at.minute() - now.time().minute()) +
                         (at.second() - now.time().second());
    (void)WaitSeconds(s, wait, TakeMoment(s).secondMs);
}

void EndRun(BoxSession& s) {
    s.panel.SetStatusText(CompanyStatusText());
    s.panel.SetStatusText(QStringLiteral(" "));
    s.panel.SetSampleButtonEnabled(true);
    s.panel.SetTimedParametersEnabled(true);
    s.panel.ShowStopButton(false);
}

}  // namespace

int64_t TypedNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), kNumberCap);
    return negative ? -value : value;
}

int64_t IntervalSeconds(const QString& text, int unitIndex) {
    int64_t value = TypedNumber(text);
    if (value <= 0) value = 1;
    if (unitIndex == 1) return value * 60;
    if (unitIndex == 2) return value * 3600;
    return value;
}

TimedResult TimedSampling(BoxSession& s, const SampleRequest& request) {
    AppContext& ctx = s.ctx;
    TimedResult result;
    s.panel.SetSampleButtonEnabled(false);
    const std::optional<Settings> settings = ReadSettings(s, request);
    if (!settings) return result;
    Run run{s, *settings};
    run.blocks = ctx.SampleBlocks;
    run.nextMs = s.clock.MonotonicMs() - (run.settings.interval + 1) * 1000;

    s.panel.ShowStopButton(true);
    ctx.StopRequest = false;
    s.panel.SetTimedParametersEnabled(false);
    // Busy from here on: a search or a balance in the middle of a run would change the
    // boxes the file is written for.
    BusyGuard busy(s);
    run.settings.count = TypedNumber(request.countText);
    if (run.settings.count <= 0) {
        run.settings.count = 1;
        s.panel.SetSampleCountText(QStringLiteral("1"));
    }
    WaitForStart(s, request);
    ZeroAverages(run);

    result.end = TimedEnd::Completed;
    for (int64_t i = 1; i <= run.settings.count && result.end == TimedEnd::Completed; ++i) {
        if (ctx.StopRequest || WaitSeconds(s, run.settings.interval, run.nextMs) < 0 ||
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
