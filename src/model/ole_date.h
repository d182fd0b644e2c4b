#pragma once
// Dates in the boxes' files are OLE Automation dates: days since 30 December 1899 as an
// IEEE double, the fraction being the time of day.

#include <QDateTime>

namespace zt {

// A stored date as its day and its time of day in milliseconds: what FromOleDate makes
// its moment of. Not finite or beyond 3e6 days: the epoch.
struct OleDayTime {
    QDate day;
    int msecs = 0;
};
[[nodiscard]] OleDayTime SplitOleDate(double oleDate);

// The wall-clock moment of a stored date, in local time, to the millisecond.
QDateTime FromOleDate(double oleDate);
// The stored form of a moment, taken as local wall-clock time.
double ToOleDate(const QDateTime& moment);

}  // namespace zt
