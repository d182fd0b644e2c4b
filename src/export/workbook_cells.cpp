#include "workbook_cells.h"

#include <charconv>
#include <cmath>

#include "compute/number_format.h"

namespace zt {
namespace {

constexpr double kSecondsPerDay = 86400;

// The float as the shortest decimal that reads back as it: 0.1f is written 0.1, not
// 0.100000001490116, and its text then rounds in the spreadsheet as it rounded here.
double ShortestDouble(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double number = value;
    (void)std::from_chars(text, end, number);
    return number;
}

// A negative value that shows as zero: a spreadsheet would write it "-0".
bool ShowsAsZero(const QString& shown) {
    for (const QChar c : shown)
        if (c >= u'1' && c <= u'9') return false;
    return true;
}

}  // namespace

WorkbookCell DateCell(double oleDate, const QString& format, DatePattern pattern) {
    // Beyond the year 9999 no spreadsheet has a date.
    if (!std::isfinite(oleDate) || oleDate < 0 || oleDate > 2958465)
        return WorkbookCell::Text(FormatOleDate(oleDate, pattern));
    return {{}, std::round(oleDate * kSecondsPerDay) / kSecondsPerDay, format};
}

WorkbookCell PatternCell(float value, const QString& pattern, const QString& shown) {
    if (!std::isfinite(value) || !NumberWriter(pattern).Covers()) return WorkbookCell::Text(shown);
    return {{}, ShowsAsZero(shown) ? 0.0 : ShortestDouble(value), pattern};
}

WorkbookCell ScientificCell(float value, const QString& shown) {
    if (!std::isfinite(value)) return WorkbookCell::Text(shown);
    QString format = QStringLiteral("0.0E-00");
    const QString magnitude = shown.startsWith(u'-') ? shown.mid(1) : shown;
    // The spreadsheet puts the minus sign before a literal itself.
    if (magnitude.startsWith(QStringLiteral("10.0"))) format = u'"' + magnitude + u'"';
    return {{}, ShortestDouble(value), format};
}

}  // namespace zt
