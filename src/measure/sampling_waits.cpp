#include "sampling_waits.h"

#include "compute/date_format.h"
#include "link/clock.h"
#include "measure/box_session.h"
#include "measure_common.h"

namespace zt {
namespace {

constexpr int64_t kEndEarlyS = 5;  // a wait ends this long before its full time

}  // namespace

QString CountdownText(int64_t r) {
    const auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
    return two(r / 3600) + ':' + two((r % 3600) / 60) + ':' + two(r % 60);
}

int WaitSeconds(BoxSession& s, int64_t a, int64_t baseMs) {
    AppContext& ctx = s.ctx;
    const auto wholeSeconds = [&] { return (s.clock.MonotonicMs() - baseMs) / 1000; };
    const auto stop = [&] { return ctx.StopRequest; };
    int64_t elapsed = wholeSeconds();
    while (elapsed < a - kEndEarlyS) {
        s.clock.ProcessEvents();
        if (ctx.StopRequest) return -1;
        const int64_t e = wholeSeconds();
        if (e != elapsed)
            s.panel.SetStatusText(MeasureTr("等待下一次采样(倒计时)……") + CountdownText(a - e));
        elapsed = e;
        if (elapsed >= a - kEndEarlyS) break;
        // Asleep until the next whole second, when the countdown changes; the stop button
        // wakes the wait as soon as it is noticed.
        const int64_t nextSecondMs = baseMs + (elapsed + 1) * 1000;
        (void)s.clock.WaitFor(static_cast<int>(nextSecondMs - s.clock.MonotonicMs()), stop);
    }
    return 0;
}

void WaitForDay(BoxSession& s, const QDate& day) {
    AppContext& ctx = s.ctx;
    const auto stop = [&] { return ctx.StopRequest; };
    for (;;) {
        s.clock.ProcessEvents();
        if (ctx.StopRequest) return;
        const QDateTime now = s.clock.Now();
        if (now.date() >= day) return;
        const QDateTime shown(now.date(),
                              QTime(now.time().hour(), now.time().minute(), now.time().second()));
        s.panel.SetStatusText(FormatDate(shown, DatePattern::Dashed) +
                              MeasureTr("正在等待采样时刻..."));
        // The date can only change at a new second of the wall clock.
        (void)s.clock.WaitFor(1000 - now.time().msec(), stop);
    }
}

}  // namespace zt
