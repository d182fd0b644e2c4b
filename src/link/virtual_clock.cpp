/*
 * Keeps virtual time as one counter, nowMs_, and derives the rest from it: the wall clock is a
 * base date plus the counter, and wake points and events are sorted by counter values. WaitFor
 * runs due events, tests its condition and jumps to the next such moment, while Pause and Advance
 * move time without running events.
 */
#include "virtual_clock.h"

#include <algorithm>

namespace zt {

VirtualClock::VirtualClock(QDateTime start) : wallAtZero_(std::move(start)) {}

QDateTime VirtualClock::Now() const {
    return wallAtZero_.addMSecs(nowMs_);
}

void VirtualClock::SetWallClock(const QDateTime& now) {
    // Stores the base, not the time itself: with nowMs_ at 5000, setting 09:10:00 keeps 09:09:55,
    // and Now() adds the 5 s back.
    wallAtZero_ = now.addMSecs(-nowMs_);
}

void VirtualClock::Advance(int64_t ms) {
    if (ms <= 0) return;
    nowMs_ += ms;
    wakePoints_.erase(wakePoints_.begin(), wakePoints_.upper_bound(nowMs_));
}

void VirtualClock::Pause(int ms) {
    if (ms <= 0) return;
    pausedMs_ += ms;
    Advance(ms);
}

void VirtualClock::WakeAt(int64_t monotonicMs) {
    if (monotonicMs > nowMs_) wakePoints_.insert(monotonicMs);
}

void VirtualClock::AtTime(int64_t monotonicMs, std::function<void()> event) {
    events_.emplace(monotonicMs, std::move(event));
}

void VirtualClock::RunDueEvents() {
    while (!events_.empty() && events_.begin()->first <= nowMs_) {
        // Taken out of the map before it runs, because the event may call AtTime or wait itself
        // and so change events_.
        auto event = std::move(events_.begin()->second);
        events_.erase(events_.begin());
        if (event) event();
    }
}

int64_t VirtualClock::NextMomentAfterNow(int64_t deadline) const {
    int64_t next = deadline;
    if (const auto w = wakePoints_.upper_bound(nowMs_); w != wakePoints_.end())
        next = std::min(next, *w);
    if (const auto e = events_.upper_bound(nowMs_); e != events_.end())
        next = std::min(next, e->first);
    return next;
}

bool VirtualClock::WaitFor(int ms, const std::function<bool()>& done) {
    const int64_t deadline = nowMs_ + std::max(ms, 0);
    for (;;) {
        RunDueEvents();
        if (done) {
            ++conditionChecks_;
            if (done()) return true;
        }
        if (nowMs_ >= deadline) return false;
        const int64_t next = NextMomentAfterNow(deadline);
        waitedMs_ += next - nowMs_;
        Advance(next - nowMs_);
    }
}

void VirtualClock::ProcessEvents() {
    // Processing events takes a moment, so a loop that does nothing else still sees time
    // move instead of hanging the test.
    Advance(1);
    RunDueEvents();
}

}  // namespace zt
