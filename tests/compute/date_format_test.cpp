/*
 * Fixes the texts of the three date patterns, first for calendar times through FormatDate and then
 * for stored doubles through FormatOleDate, with rounding to the second in both.
 */
#include "compute/date_format.h"

#include <gtest/gtest.h>

#include "compute_fixture.h"
#include "model/ole_date.h"

namespace zt {
namespace {

TEST(DateFormatTest, ThreePatterns) {
    const QDateTime t(QDate(2005, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(FormatDate(t, DatePattern::Dashed), QStringLiteral("2005-03-07 09:05:02"));
    EXPECT_EQ(FormatDate(t, DatePattern::Colons), QStringLiteral("2005:03:07 09:05:02"));
    // The slashed form starts with a blank, leaves month and day unpadded and has no seconds.
    EXPECT_EQ(FormatDate(t, DatePattern::Slashed), QStringLiteral(" 2005/3/7 09:05"));
    const QDateTime late(QDate(2011, 12, 25), QTime(23, 41, 59));
    EXPECT_EQ(FormatDate(late, DatePattern::Slashed), QStringLiteral(" 2011/12/25 23:41"));
}

TEST(DateFormatTest, RoundsToTheNearestSecond) {
    // The 600 ms round up, and the carry runs through minute, hour, day and month into the year.
    const QDateTime almost(QDate(2005, 12, 31), QTime(23, 59, 59, 600));
    EXPECT_EQ(FormatDate(almost, DatePattern::Dashed), QStringLiteral("2006-01-01 00:00:00"));
    const QDateTime just(QDate(2005, 12, 31), QTime(8, 0, 0, 499));
    EXPECT_EQ(FormatDate(just, DatePattern::Dashed), QStringLiteral("2005-12-31 08:00:00"));
}

TEST(DateFormatTest, StoredDates) {
    EXPECT_EQ(FormatOleDate(0, DatePattern::Slashed), QStringLiteral(" 1899/12/30 00:00"));
    // Noon lands a hair early after a trip through the double.
    const double noon = ToOleDate(QDateTime(QDate(2008, 8, 8), QTime(12, 0))) - 1e-9;
    // 1e-9 of a day is about 0.09 ms, so rounding restores noon where cutting off would give
    // 11:59:59.
    EXPECT_EQ(FormatOleDate(noon, DatePattern::Colons), QStringLiteral("2008:08:08 12:00:00"));
}

}  // namespace
}  // namespace zt
