#pragma once
// A timed run as numbers, and how the sampling panel's typed texts become one. The run
// itself reads no text: the window parses its boxes here, the record command fills the
// numbers it was given.

#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>

namespace zt {

struct TimedPlan {
    QString description;          // the note of every pass, blanks trimmed
    int64_t intervalSeconds = 1;  // from the start of one pass to the next, at least 1
    int64_t count = 1;            // stored passes, at least 1
    int64_t average = 1;          // readings averaged into each stored pass, at least 1
    bool waitForDay = false;      // no pass before startDay
    QDate startDay;
    bool waitForTime = false;  // no pass before startTime of day
    QTime startTime;
    // TxtAve held 1 or less, TxtNum 0 or less: the box shows the number taken once the
    // run takes it (a run refused before that leaves the texts as typed).
    bool showAverage = false;
    bool showCount = false;
};

// The timed parameters as typed: TimeCombo, Unitlist (0 "秒", 1 "分", 2 "时"; none chosen
// counts as seconds), TxtNum and TxtAve.
struct TimedTexts {
    QString description;
    QString interval;
    int unitIndex = -1;
    QString count;
    QString average;
};

// The number a typed text starts with (blanks skipped, an optional sign, the digits), 0
// when it starts with none; far too large numbers stop growing at a trillion.
[[nodiscard]] int64_t TypedNumber(const QString& text);
// The interval in seconds, at least 1: the typed value times 60 for "分" (unit 1) or
// 3600 for "时" (unit 2). Counted in 64 bits: ten hours and more fit.
[[nodiscard]] int64_t IntervalSeconds(const QString& text, int unitIndex);

// The plan of the typed texts, without start day and time.
[[nodiscard]] TimedPlan ParseTimedTexts(const TimedTexts& texts);

}  // namespace zt
