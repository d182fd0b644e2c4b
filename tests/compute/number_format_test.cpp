/*
 * Drives the number formatting with tables of value, pattern and expected text, one table per
 * value type, which ExpectTexts passes to FormatNumber. FormatScientific and the two rounding
 * helpers follow with tables of their own, and FormatScientific also with sweeps over neighbouring
 * floats. Two rules for a half live side by side and must not be mixed up: the patterns round it
 * away from zero, RoundHalfEven to the even neighbour.
 */
#include "compute/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "compute_fixture.h"

namespace zt {
namespace {

// The value keeps its own type, because a float widened to double would bring along digits that
// its short form does not have.
template <typename T>
struct FormatCase {
    T value;
    const char* pattern;
    const char* expected;
};

template <typename T, size_t N>
void ExpectTexts(const FormatCase<T> (&cases)[N]) {
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.pattern), QString::fromUtf8(c.expected))
            << c.value << " with " << c.pattern;
}

TEST(NumberFormatTest, FloatsWriteTheirShortestDecimalForm) {
    // A 0 is a place that is always written, a # one that is written only if needed: under #0.0##
    // the value 2 gives 2.0 and 2.1234 gives 2.123. A negative value that rounds to zero loses its
    // sign, as -0.4 does under #0.
    const FormatCase<float> cases[] = {
        {12.3456f, "0", "12"},
        {12.3456f, "0.00", "12.35"},
        {12.3456f, "0.0", "12.3"},
        {12.3456f, "0.000", "12.346"},
        {1.5f, "0.0000", "1.5000"},
        {0.28f, "#0.0##", "0.28"},
        {2.0f, "#0.0##", "2.0"},
        {2.1234f, "#0.0##", "2.123"},
        {2080.0f / 1000.0f, "#0.0##", "2.08"},
        {2080.0f / 1000.0f, "#0.000", "2.080"},
        {1.0f, "#0.000", "1.000"},
        {9.96f, "#0.0", "10.0"},
        {-45.00001f, "0.0#", "-45.0"},
        {13.2825f, "0.0#", "13.28"},
        {17.469f, "#0.0#", "17.47"},
        {22.7f, "#0.0#", "22.7"},
        {111.803f, "#0", "112"},
        {-0.4f, "#0", "0"},
        {-0.004f, "0.00", "0.00"},
        {0.5f, "#0.0", "0.5"},
        {1.25f, "#0.0", "1.3"},  // a half, away from zero
        {-1.25f, "#0.0", "-1.3"},
        {2.0f, "0.###", "2"},
        {1.23456f, "0.###", "1.235"},
        {0.0004f, "0.###", "0"},
        {3.0e10f, "0", "30000000000"},
    };
    ExpectTexts(cases);
}

TEST(NumberFormatTest, DoublesRoundAHalfAwayFromZero) {
    // The half is judged on the decimal digits, not on the binary value. The double nearest to
    // 9.995 lies slightly below it, so rounding the exact value would give 9.99 and not the 10.00
    // expected here.
    const FormatCase<double> cases[] = {
        {0.125, "0.00", "0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {9.995, "0.00", "10.00"},
        {0.999, "0.0", "1.0"},
        {0.0005, "0.###", "0.001"},
        {0.006, "0.00", "0.01"},
        {0.004, "0.00", "0.00"},
        {33.333333, "00", "33"},
        {1e20, "0", "100000000000000000000"},
        {1e-20, "0.00", "0.00"},
        {0.0, "0.0", "0.0"},
        {-0.0, "0", "0"},
    };
    ExpectTexts(cases);
}

TEST(NumberFormatTest, WholeNumbersFillTheirPlaces) {
    // The zeros set a least width that does not count the sign, so -1 under #00 gives -01, and a
    // longer number is never cut. The smallest long long is included because its magnitude does
    // not fit the type, so it cannot simply be negated.
    const FormatCase<long long> cases[] = {
        {5, "00", "05"},
        {100, "00", "100"},
        {0, "00", "00"},
        {-1, "#00", "-01"},
        {2, "#00", "02"},
        {1200, "0", "1200"},
        {-37, "0", "-37"},
        {7, "#0.0", "7.0"},
        {std::numeric_limits<long long>::min(), "0", "-9223372036854775808"},
    };
    ExpectTexts(cases);
    EXPECT_EQ(FormatNumber(int16_t{3}, "0"), QStringLiteral("3"));
}

TEST(NumberFormatTest, ExponentPattern) {
    // A mantissa that rounds up to 10 is brought back into range: 9.96 becomes 1.0E01. A negative
    // exponent shows its sign under either pattern, a positive one only if the pattern has E+.
    const FormatCase<double> cases[] = {
        {1234, "0.0E00", "1.2E03"},  {-1234, "0.0E00", "-1.2E03"}, {0, "0.0E00", "0.0E00"},
        {0.05, "0.0E00", "5.0E-02"}, {9.96, "0.0E00", "1.0E01"},   {1234, "0.0E+00", "1.2E+03"},
    };
    ExpectTexts(cases);
}

TEST(NumberFormatTest, OddPatternsAndValuesStillGiveAText) {
    // A DotString comes from a file the user can edit.
    EXPECT_EQ(FormatNumber(12.5, ""), QStringLiteral("12.5"));
    // Characters that are no places are copied as they stand, and 7.25 still rounds its half
    // upward.
    EXPECT_EQ(FormatNumber(7.25, "0.0 mm"), QStringLiteral("7.3 mm"));
    // NaN and the infinities have fixed texts that ignore the pattern.
    EXPECT_EQ(FormatNumber(std::nan(""), "0.00"), QStringLiteral("NaN"));
    EXPECT_EQ(FormatNumber(std::numeric_limits<float>::infinity(), "0"), QStringLiteral("INF"));
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "0"), QStringLiteral("-INF"));
}

TEST(FormatScientificTest, WritesTheWorkedStresses) {
    // Unlike the exponent pattern above, a mantissa that rounds up to 10 stays: 996 is 9.96E02 and
    // is written 10.0E02. Very small values collapse to zero without a sign, as 1e-10 does, while
    // 1.5e-9 is still written out.
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {20, "2.0E01"},
        {-7, "-7.0E00"},
        {0, "0.0E00"},
        {996, "10.0E02"},
        {1234, "1.2E03"},
        {1, "1.0E00"},
        {10, "1.0E01"},
        {0.5f, "5.0E-01"},
        {-0.5f, "-5.0E-01"},
        {125, "1.3E02"},
        {1e-10f, "0.0E00"},
        {-1e-10f, "0.0E00"},
        {3.4e38f, "3.4E38"},
        {1.5e-9f, "1.5E-09"},
        // Mantissas that never settle between 1 and 9.999: written as they round.
        {99995, "10.0E04"},
        {-99995, "-10.0E04"},
        {9.9995f, "10.0E00"},
        {0.099995f, "10.0E-02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatScientific(c.value), QString::fromUtf8(c.expected)) << c.value;
}

TEST(FormatScientificTest, EndsForEveryValueAndNeverWritesAnOddMantissa) {
    EXPECT_EQ(FormatScientific(std::nanf("")), QStringLiteral("NaN"));
    EXPECT_EQ(FormatScientific(std::numeric_limits<float>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(FormatScientific(-std::numeric_limits<float>::infinity()), QStringLiteral("-INF"));
    // Every float from just below 1e5 down past 9.999e4, and the ones next to each power.
    for (float v = 1.0e5f; v > 9.998e4f; v = std::nextafter(v, 0.0f)) {
        // Floats lie 1/128 apart here, so the loop takes about 2560 steps. Both spellings are
        // accepted, because which one appears depends on whether the mantissa settled before it
        // was rounded.
        const QString text = FormatScientific(v);
        ASSERT_TRUE(text == QStringLiteral("10.0E04") || text == QStringLiteral("1.0E05"))
            << v << " gave " << text.toStdString();
    }
    // Ends at 38 because 1e39 is beyond the float range. The float just below a power may round to
    // 10.0 with the lower exponent, so both beginnings are allowed.
    for (int e = -8; e <= 38; ++e) {
        const float p = std::pow(10.0f, static_cast<float>(e));
        for (float v : {std::nextafter(p, 0.0f), p,
                        std::nextafter(p, std::numeric_limits<float>::infinity())}) {
            const QString text = FormatScientific(v);
            ASSERT_TRUE(text.startsWith(QStringLiteral("1.0E")) ||
                        text.startsWith(QStringLiteral("10.0E")))
                << v << " gave " << text.toStdString();
        }
    }
}

TEST(RoundHalfEvenTest, TiesGoToTheEvenNeighbour) {
    const struct {
        double value;
        double expected;
    } cases[] = {
        {2.5, 2}, {3.5, 4},    {-2.5, -2},  {-3.5, -4},    {0.5, 0},
        {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {781.25, 781}, {-0.4, 0},
    };
    for (const auto& c : cases) {
        // For -0.4 the result may be a negative zero, which compares equal to the expected 0.
        EXPECT_EQ(RoundHalfEven(c.value), c.expected) << c.value;
        EXPECT_EQ(RoundHalfEven(static_cast<float>(c.value)), static_cast<float>(c.expected))
            << c.value;
        EXPECT_EQ(RoundToInt(c.value), static_cast<int>(c.expected)) << c.value;
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nanf(""))));
    // An int has no NaN, so 0 stands for it, and values beyond the range stop at the nearest
    // limit. A plain cast would be undefined in these cases.
    EXPECT_EQ(RoundToInt(std::nan("")), 0);
    EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundToInt(-1e12), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace zt
