// Dates written without allocation must be FormatDate's and FormatOleDate's texts: the
// patterns against the texts built piece by piece, and the stored dates of a sweep in
// the machine's zone and in zones whose clocks change (the skipped and the repeated hour
// included).

#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "compute/date_format.h"
#include "compute_fixture.h"
#include "model/ole_date.h"

namespace zt {
namespace {

// The texts as QString pieces make them.
QString PieceByPiece(QDate day, int msecs, DatePattern pattern) {
    // Rounds a half second up: 499 ms gives 0 and 500 ms gives 1. From 86399500 ms on the result
    // is 86400, which is midnight of the next day, so the day moves on and the seconds start again
    // at 0.
    int secs = (msecs + 500) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        day = day.addDays(1);
    }
    const auto two = [](int v) { return QString::number(v).rightJustified(2, u'0'); };
    // The padding counts the minus sign as a place, so year -5 becomes 00-5, while 10113 keeps its
    // five digits. The writer has to give the same texts.
    const QString year = QString::number(day.year()).rightJustified(4, u'0');
    const QString time = two(secs / 3600) + u':' + two(secs / 60 % 60);
    switch (pattern) {
        case DatePattern::Dashed:
            return year + u'-' + two(day.month()) + u'-' + two(day.day()) + u' ' + time + u':' +
                   two(secs % 60);
        case DatePattern::Colons:
            return year + u':' + two(day.month()) + u':' + two(day.day()) + u' ' + time + u':' +
                   two(secs % 60);
        // Seconds are left out but have already been rounded, so 59500 ms still shows as 00:01.
        case DatePattern::Slashed:
            return u' ' + year + u'/' + QString::number(day.month()) + u'/' +
                   QString::number(day.day()) + u' ' + time;
    }
    return {};
}

constexpr DatePattern kPatterns[] = {DatePattern::Dashed, DatePattern::Colons,
                                     DatePattern::Slashed};

TEST(DateWriterTest, PatternsAreThoseOfTheTextPieces) {
    // Years before 1, years of fewer than four digits and of five, a leap day, and year ends. The
    // last day of 9999 with 86399500 ms must carry into the year 10000.
    const QDate days[] = {QDate(-6315, 3, 4),  QDate(-5, 1, 1),     QDate(1, 12, 31),
                          QDate(999, 7, 9),    QDate(1899, 12, 30), QDate(2024, 2, 29),
                          QDate(9999, 12, 31), QDate(10113, 6, 15)};
    // Pairs on either side of a rounding step, such as 59499 and 59500, where the minute changes,
    // and 86399499 and 86399500, where the day does.
    const int msecs[] = {0,       499,      500,      59499,    59500,
                         3599500, 43200000, 86399499, 86399500, 86399999};
    for (const QDate& day : days)
        for (const int ms : msecs)
            for (const DatePattern pattern : kPatterns) {
                char out[kDateTextCapacity];
                const char* end = WriteDate(day, ms, pattern, out);
                // The length comes from the returned end, so the test does not count on a
                // terminating zero in the buffer.
                EXPECT_EQ(QString::fromLatin1(out, end - out), PieceByPiece(day, ms, pattern))
                    << day.toString().toStdString() << " " << ms;
                // Taken as UTC, because in a local zone a time inside a skipped hour would not
                // exist.
                EXPECT_EQ(FormatDate(QDateTime(day, QTime::fromMSecsSinceStartOfDay(ms), Qt::UTC),
                                     pattern),
                          PieceByPiece(day, ms, pattern));
            }
}

// Stored dates of every kind: before and after the epoch, halves of seconds, the days
// the clocks of Berlin and of Sao Paulo (at midnight) changed, and dates out of range.
std::vector<double> SweepOfDates() {
    // In an OLE date the fraction counts forward whatever the sign, so -1.25 is 06:00 on the day
    // before day 0, and -0.5 is the same noon as 0.5.
    std::vector<double> v = {0.0,
                             -0.0,
                             -1.25,
                             -0.5,
                             1e-9,
                             0.5 / 86400,
                             1.5 / 86400,
                             -3e6,
                             3e6,
                             -3e6 - 1,
                             3e6 + 1,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const QDate& day : {QDate(2024, 3, 31), QDate(2024, 10, 27), QDate(2018, 11, 4),
                             QDate(2019, 2, 16), QDate(2024, 5, 6)}) {
        const double start = ToOleDate(QDateTime(day, QTime(0, 0), Qt::UTC));
        // Quarter hours from two hours before midnight to 25 h 45 min after it, so a change near
        // either end of the day is covered. The added 0.4999 s stays just below the point where
        // rounding moves to the next second.
        for (int quarter = -8; quarter < 4 * 26; ++quarter)
            v.push_back(start + quarter / 96.0 + 0.4999 / 86400);
    }
    // Uneven steps from -20000 to about 73980, which vary the time of day along with the date.
    for (int k = 0; k < 3000; ++k)
        v.push_back(-20000.0 + k * 31.337);
    return v;
}

// One writer serves the whole sweep, so whatever it may keep from one date must not spoil the
// next, even where the dates jump. FormatOleDate is the yardstick: this proves agreement, not that
// the text itself is right.
void ExpectWrittenAsFormatted(const char* zone) {
    OleDateWriter writer;
    for (const double date : SweepOfDates())
        for (const DatePattern pattern : kPatterns) {
            char out[kDateTextCapacity];
            const char* end = writer.Write(date, pattern, out);
            ASSERT_EQ(QString::fromLatin1(out, end - out), FormatOleDate(date, pattern))
                << zone << ", date " << date;
        }
}

TEST(DateWriterTest, StoredDatesAreThoseOfFormatOleDate) {
    ExpectWrittenAsFormatted("the machine's zone");
}

// Sets TZ for as long as it lives.
class TimeZone {
  public:
    // Both members read the environment before the body changes it. The flag is needed because
    // qgetenv gives an empty array for an unset variable and for an empty one alike.
    explicit TimeZone(const char* zone)
        : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        // Makes the C library take up the new TZ value.
        tzset();
    }
    // An unset TZ is unset again, not left empty, since an empty value would select UTC instead of
    // the system's zone.
    ~TimeZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }
    // A copy would restore the variable a second time, perhaps after another zone had been set.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    QByteArray old_;
    bool had_;
};

TEST(DateWriterTest, DaysWhoseClocksChangeGoThroughTheTimeZone) {
    for (const char* zone : {"Europe/Berlin", "America/Sao_Paulo", "Asia/Shanghai"}) {
        // Set before the call, which builds its writer inside, so the writer never sees the
        // previous zone. Each turn of the loop restores the old value before the next one saves
        // it.
        const TimeZone tz(zone);
        ExpectWrittenAsFormatted(zone);
    }
}

}  // namespace
}  // namespace zt
