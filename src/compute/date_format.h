#pragma once
// The three ways the program writes a moment. Each rounds to the nearest second first,
// because stored OLE dates carry a little binary error (12:00:00 may come back as
// 11:59:59.9995).

#include <QDateTime>
#include <QString>

namespace zt {

enum class DatePattern {
    Dashed,   // "YYYY-MM-DD HH:MM:SS", e.g. 2005-03-07 09:05:02
    Colons,   // "YYYY:MM:DD HH:MM:SS", e.g. 2005:03:07 09:05:02
    Slashed,  // " YYYY/M/D HH:MM" with its leading blank, e.g. " 2005/3/7 09:05"
};

[[nodiscard]] QString FormatDate(const QDateTime& moment, DatePattern pattern);
// A stored OLE Automation date (SampleTime, BalanceTime).
[[nodiscard]] QString FormatOleDate(double oleDate, DatePattern pattern);

}  // namespace zt
