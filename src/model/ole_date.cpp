#include "ole_date.h"

#include <cmath>

namespace zt {
namespace {

const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

}  // namespace

OleDayTime SplitOleDate(double oleDate) {
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > 3.0e6) return {kOleEpoch, 0};
    // Before the epoch the whole part counts days back while the fraction still counts
    // forward into the day: -1.25 is 29 December 1899, 06:00.
    double whole = std::trunc(oleDate);
    qint64 ms = std::llround(std::fabs(oleDate - whole) * kMsPerDay);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        whole += oleDate < 0 ? -1 : 1;
    }
    return {kOleEpoch.addDays(static_cast<qint64>(whole)), static_cast<int>(ms)};
}

QDateTime FromOleDate(double oleDate) {
    const OleDayTime split = SplitOleDate(oleDate);
    return QDateTime(split.day, QTime::fromMSecsSinceStartOfDay(split.msecs));
}

double ToOleDate(const QDateTime& moment) {
    const double days = static_cast<double>(kOleEpoch.daysTo(moment.date()));
    const double fraction = moment.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? days + fraction : days - fraction;
}

}  // namespace zt
