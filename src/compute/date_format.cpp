#include "date_format.h"

#include "model/ole_date.h"

namespace zt {
namespace {

QString Two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

}  // namespace

QString FormatDate(const QDateTime& moment, DatePattern pattern) {
    // Rounded on the day and time themselves: adding half a second to the moment would
    // go through the time zone and could land on the wrong side of a clock change.
    QDate day = moment.date();
    int secs = (moment.time().msecsSinceStartOfDay() + 500) / 1000;
    if (secs >= 86400) {
        secs -= 86400;
        day = day.addDays(1);
    }
    const int h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
    const QString year = QString::number(day.year()).rightJustified(4, QLatin1Char('0'));
    switch (pattern) {
        case DatePattern::Dashed:
            return year + u'-' + Two(day.month()) + u'-' + Two(day.day()) + u' ' + Two(h) + u':' +
                   Two(m) + u':' + Two(s);
        case DatePattern::Colons:
            return year + u':' + Two(day.month()) + u':' + Two(day.day()) + u' ' + Two(h) + u':' +
                   Two(m) + u':' + Two(s);
        case DatePattern::Slashed:
            return u' ' + year + u'/' + QString::number(day.month()) + u'/' +
                   QString::number(day.day()) + u' ' + Two(h) + u':' + Two(m);
    }
    return {};
}

QString FormatOleDate(double oleDate, DatePattern pattern) {
    return FormatDate(FromOleDate(oleDate), pattern);
}

}  // namespace zt
