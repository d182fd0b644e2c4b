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

// Room the texts of WriteDate and OleDateWriter need at their `out`.
inline constexpr int kDateTextCapacity = 32;
// FormatDate's text of the moment msecs into `date`, as ASCII bytes at out; returns the
// end of the text.
[[nodiscard]] char* WriteDate(const QDate& date, int msecs, DatePattern pattern, char* out);

// FormatOleDate's text, written like WriteDate, for the many dates of an export: a date
// goes through the local time zone only on a day whose clocks change, which is checked
// once a day (a trip through the time zone costs more than all the rest of a line).
class OleDateWriter {
  public:
    [[nodiscard]] char* Write(double oleDate, DatePattern pattern, char* out);

  private:
    QDate day_;
    bool steady_ = false;
};

}  // namespace zt
