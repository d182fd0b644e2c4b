#pragma once
// A clock for tests: time moves only when the code under test waits or pauses, and then
// jumps straight to the next moment anything can happen (a reply byte arriving, an
// operator event, the end of the wait). A five-second pause costs nothing.

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "clock.h"

namespace zt {

class VirtualClock final : public Clock {
  public:
    // Wall clock at monotonic 0; monotonic time starts at 0.
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));

    [[nodiscard]] QDateTime Now() const override;
    [[nodiscard]] int64_t MonotonicMs() const override { return nowMs_; }
    void Pause(int ms) override;
    bool WaitFor(int ms, const std::function<bool()>& done) override;
    // Runs the events that are due; takes one virtual millisecond, so a loop that only
    // processes events still sees time move.
    void ProcessEvents() override;
    // Time jumps to every moment a condition can change, so a wake-up has nothing to
    // end early; it is only counted.
    void Wake() override { ++wakes_; }
    void WakeAt(int64_t monotonicMs) override;

    // Test controls.
    // Moves time on as a pause does: no events are processed.
    void Advance(int64_t ms);
    // Sets the wall clock (a change of the system time); monotonic time is untouched.
    void SetWallClock(const QDateTime& now);
    // An operator event (a click, a key) that the first event-processing wait or
    // ProcessEvents at or after this monotonic moment runs. Pauses do not run events.
    void AtTime(int64_t monotonicMs, std::function<void()> event);

    // What the code under test did with the time, for assertions.
    [[nodiscard]] int64_t PausedMs() const { return pausedMs_; }
    [[nodiscard]] int64_t WaitedMs() const { return waitedMs_; }
    [[nodiscard]] int Wakes() const { return wakes_; }
    // How often a WaitFor tested its condition: a few per wake-up, never a spin.
    [[nodiscard]] int ConditionChecks() const { return conditionChecks_; }

  private:
    void RunDueEvents();
    [[nodiscard]] int64_t NextMomentAfterNow(int64_t deadline) const;

    QDateTime wallAtZero_;
    int64_t nowMs_ = 0;
    int64_t pausedMs_ = 0;
    int64_t waitedMs_ = 0;
    int wakes_ = 0;
    int conditionChecks_ = 0;
    std::set<int64_t> wakePoints_;
    std::multimap<int64_t, std::function<void()>> events_;
};

}  // namespace zt
