#pragma once
// Dates in the boxes' files are OLE Automation dates: days since 30 December 1899 as an
// IEEE double, the fraction being the time of day.

#include <QDateTime>

namespace zt {

// The wall-clock moment of a stored date, in local time, to the millisecond.
QDateTime FromOleDate(double oleDate);
// The stored form of a moment, taken as local wall-clock time.
double ToOleDate(const QDateTime& moment);

}  // namespace zt
