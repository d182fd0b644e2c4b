#include "date_format.h"

#include <charconv>
#include <cstring>

#include "model/ole_date.h"

namespace zt {
namespace {

// QString::number(v).rightJustified(width, '0'): the digits of v (and its sign), with
// zeros before them up to width.
char* WritePadded(int v, int width, char* out) {
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    const auto n = static_cast<int>(end - digits);
    for (int k = n; k < width; ++k)
        *out++ = '0';
    std::memcpy(out, digits, static_cast<size_t>(n));
    return out + n;
}

char* WriteTwo(int v, char separator, char* out) {
    out = WritePadded(v, 2, out);
    *out++ = separator;
    return out;
}

// True when the local wall-clock times of the day stand as they are: a local time that
// falls into the hour the clocks skip is moved by QDateTime, so FromOleDate is needed on
// a day whose clocks change (looked at from the evening before to the next midnight).
bool ClocksSteadyOn(const QDate& day) {
    const int before = QDateTime(day.addDays(-1), QTime(23, 59, 59)).offsetFromUtc();
    return QDateTime(day, QTime(12, 0)).offsetFromUtc() == before &&
           QDateTime(day.addDays(1), QTime(0, 0)).offsetFromUtc() == before;
}

}  // namespace

char* WriteDate(const QDate& date, int msecs, DatePattern pattern, char* out) {
    // Rounded on the day and time themselves: adding half a second to the moment would
    // go through the time zone and could land on the wrong side of a clock change.
    QDate day = date;
    int secs = (msecs + 500) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        day = day.addDays(1);
    }
    const int h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
    switch (pattern) {
        case DatePattern::Dashed:
        case DatePattern::Colons: {
            const char separator = pattern == DatePattern::Dashed ? '-' : ':';
            out = WritePadded(day.year(), 4, out);
            *out++ = separator;
            out = WriteTwo(day.month(), separator, out);
            out = WriteTwo(day.day(), ' ', out);
            out = WriteTwo(h, ':', out);
            out = WriteTwo(m, ':', out);
            return WritePadded(s, 2, out);
        }
        case DatePattern::Slashed:
            *out++ = ' ';
            out = WritePadded(day.year(), 4, out);
            *out++ = '/';
            out = WritePadded(day.month(), 0, out);
            *out++ = '/';
            out = WritePadded(day.day(), 0, out);
            *out++ = ' ';
            out = WriteTwo(h, ':', out);
            return WritePadded(m, 2, out);
    }
    return out;
}

QString FormatDate(const QDateTime& moment, DatePattern pattern) {
    char text[kDateTextCapacity];
    const char* end = WriteDate(moment.date(), moment.time().msecsSinceStartOfDay(), pattern, text);
    return QString::fromLatin1(text, end - text);
}

QString FormatOleDate(double oleDate, DatePattern pattern) {
    return FormatDate(FromOleDate(oleDate), pattern);
}

char* OleDateWriter::Write(double oleDate, DatePattern pattern, char* out) {
    const OleDayTime split = SplitOleDate(oleDate);
    if (split.day != day_) {
        day_ = split.day;
        steady_ = ClocksSteadyOn(day_);
    }
    if (steady_) return WriteDate(split.day, split.msecs, pattern, out);
    const QDateTime moment = FromOleDate(oleDate);
    return WriteDate(moment.date(), moment.time().msecsSinceStartOfDay(), pattern, out);
}

}  // namespace zt
