/*
 * Pins the mapping between OLE day numbers and QDateTime: fixed pairs in both directions, then a
 * round trip one second before midnight, then inputs that name no usable date.
 */
#include "model/ole_date.h"

#include <gtest/gtest.h>

namespace zt {
namespace {

TEST(OleDate, KnownDatesBothWays) {
    struct Case {
        double ole;
        QDateTime moment;
    };
    // The fraction counts forward from its day even below zero: -1.25 is one day back from
    // 1899-12-30, then 6 hours on, so 1899-12-29 06:00.
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {46376.75, QDateTime(QDate(2026, 12, 20), QTime(18, 0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromOleDate(c.ole), c.moment) << c.ole;
        EXPECT_DOUBLE_EQ(ToOleDate(c.moment), c.ole) << c.ole;
    }
}

TEST(OleDate, SecondsSurviveARoundTrip) {
    const QDateTime t(QDate(2026, 3, 1), QTime(23, 59, 59));
    EXPECT_EQ(FromOleDate(ToOleDate(t)), t);
}

TEST(OleDate, NonsenseGivesTheEpochNotAHang) {
    EXPECT_EQ(FromOleDate(std::nan("")).date(), QDate(1899, 12, 30));
    EXPECT_EQ(FromOleDate(1e300).date(), QDate(1899, 12, 30));
}

}  // namespace
}  // namespace zt
