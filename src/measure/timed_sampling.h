#pragma once
// Timed sampling: passes at a fixed interval, a given number of times, each stored pass
// the mean of one or more readings, optionally from a start day and time of day on.

#include <QString>
#include <cstdint>

#include "timed_plan.h"

namespace zt {

struct BoxSession;
class OperatorPanel;

// Whether average readings per pass fit an interval of that many seconds; when they do
// not, the operator is told the most that fit and false comes back.
[[nodiscard]] bool CheckAveraging(OperatorPanel& panel, int64_t intervalSeconds, int64_t average);

enum class TimedEnd {
    NotStarted,   // too many readings for the interval: the operator has been told
    Completed,    // every pass was taken
    Stopped,      // StopRequest ended the run; everything stored stays
    StoreFailed,  // a pass could not be stored (file full, disk refused): the run stopped
};

struct TimedResult {
    TimedEnd end = TimedEnd::NotStarted;
    int passesStored = 0;
};

// The run of the plan. Every stored pass is appended to TestFileName; the caller has
// checked that a test is being recorded with saving on.
TimedResult TimedSampling(BoxSession& s, const TimedPlan& plan);

}  // namespace zt
