#pragma once
// The waits of timed sampling: for the start day, and the countdown to the next pass.
// Both sleep through the Clock while the window processes events, so the stop button is
// noticed and no processor time is burnt, and both end when StopRequest is set.

#include <QDate>
#include <QString>
#include <cstdint>

namespace zt {

struct BoxSession;

// "HH:MM:SS" of r seconds (hours beyond 99 are written whole).
[[nodiscard]] QString CountdownText(int64_t r);

// Waits, counting from base (a moment of Clock::MonotonicMs), until a - 5 whole seconds
// have passed, showing the time left in the status bar at every new second. 0 when the
// wait ended, -1 when StopRequest ended it.
[[nodiscard]] int WaitSeconds(BoxSession& s, int64_t a, int64_t baseMs);

// Waits until the wall clock's date is day or later, showing the running date and time
// in the status bar; returns at once when StopRequest is set.
void WaitForDay(BoxSession& s, const QDate& day);

}  // namespace zt
