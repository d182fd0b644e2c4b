#pragma once
// Time as the box operations see it. Operations never read the system clock or sleep on
// their own: they go through a Clock, so that tests run a five-second retry pause or a
// ten-minute sampling interval in no real time (VirtualClock) while the program waits in
// an event loop that never spins (RealClock).

#include <QDateTime>
#include <cstdint>
#include <functional>
#include <memory>

namespace zt {

class Clock {
  public:
    virtual ~Clock() = default;

    // Wall-clock date and time: what is stored with a pass and shown to the operator.
    [[nodiscard]] virtual QDateTime Now() const = 0;
    // Milliseconds on a monotonic counter; every time-out is measured on it, so a change
    // of the wall clock or midnight can neither stretch nor cut a wait.
    [[nodiscard]] virtual int64_t MonotonicMs() const = 0;

    // Blocks for ms milliseconds without letting the window process events.
    virtual void Pause(int ms) = 0;
    // Lets the window process events for up to ms milliseconds. Returns true as soon as
    // done() holds (it is tested first, and again whenever the wait is woken), false when
    // the time ran out with done() still false. An empty done waits the full time.
    virtual bool WaitFor(int ms, const std::function<bool()>& done) = 0;
    // Processes the events that are pending now, without waiting.
    virtual void ProcessEvents() = 0;

    // Makes a running WaitFor test its condition again now (bytes arrived). Harmless when
    // nothing waits.
    virtual void Wake() = 0;
    // Makes WaitFor test its condition again at this monotonic moment: how a transport
    // whose bytes arrive at known moments (the simulated line) wakes the wait.
    virtual void WakeAt(int64_t monotonicMs) = 0;
};

// The clock of the running program: QDateTime for the wall clock, a steady counter for
// time-outs, a local QEventLoop woken by Wake() or a timer for WaitFor.
[[nodiscard]] std::unique_ptr<Clock> MakeRealClock();

}  // namespace zt
