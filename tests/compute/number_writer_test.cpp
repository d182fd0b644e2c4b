// The allocation-free writers must give, byte for byte, the texts of FormatNumber and
// FormatScientific: they are checked against them on a wide table of values and on a
// sweep over the whole range of floats.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "compute/number_format.h"
#include "compute_fixture.h"

namespace zt {
namespace {

// Turns one written number into a QString so that a mismatch prints both texts. The length comes
// from the returned end pointer, as the writer is not relied on to put a terminating zero. A null
// return means the pattern is not covered; it must be tested before the subtraction, and the
// marker text then makes the comparison fail visibly.
QString Written(const NumberWriter& writer, float value) {
    char out[kNumberTextCapacity];
    const char* end = writer.Write(value, out);
    return end ? QString::fromLatin1(out, end - out) : QStringLiteral("<not covered>");
}

// There is no pattern here and so no uncovered case: the end pointer is used without a null test,
// for NaN and the infinities too.
QString WrittenScientific(float value) {
    char out[kNumberTextCapacity];
    const char* end = WriteScientific(value, out);
    return QString::fromLatin1(out, end - out);
}

// Ties of every kind (on the binary value and on the shortest decimal only), carries,
// signs, zeros, the ends of the float range and the non-finite values.
std::vector<float> TableOfValues() {
    // 0.125f is exact in binary and a true tie at two places. 2.675f is stored as about
    // 2.67499995, so it is a tie only in its shortest decimal, and a writer that rounds the binary
    // value would differ from one that rounds the decimal text. The values around 16777216 (2^24)
    // straddle the point from which floats no longer hold every whole number.
    std::vector<float> v = {0.0f,
                            -0.0f,
                            0.5f,
                            -0.5f,
                            1.5f,
                            2.5f,
                            -2.5f,
                            0.125f,
                            0.05f,
                            -0.05f,
                            0.45f,
                            0.55f,
                            1.15f,
                            1.25f,
                            -1.25f,
                            1.35f,
                            1.45f,
                            2.675f,
                            9.95f,
                            9.995f,
                            9.9995f,
                            99.95f,
                            0.995f,
                            0.9995f,
                            12.3456f,
                            12.345f,
                            -12.345f,
                            781.25f,
                            -37.0f,
                            -47.36f,
                            0.28f,
                            2.08f,
                            2080.0f / 1000.0f,
                            1.0f / 3.0f,
                            -2.0f / 3.0f,
                            0.1f,
                            0.2f,
                            0.3f,
                            1e-3f,
                            5e-4f,
                            4.9999e-4f,
                            1e-5f,
                            1e-9f,
                            1.0001e-9f,
                            9.99e-10f,
                            1e-10f,
                            1e-20f,
                            1e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            999999.0f,
                            -999999.0f,
                            99995.0f,
                            996.0f,
                            9999.5f,
                            16777215.0f,
                            16777216.0f,
                            -16777216.0f,
                            16777218.0f,
                            123456792.0f,
                            3.0e10f,
                            1e20f,
                            -1e20f,
                            1e30f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The step of 7 shares no factor with 10, so the last digit of i runs through all ten values
    // on both sides of zero. The loop gives 5715 steps with four values each.
    for (int i = -20000; i <= 20000; i += 7) {
        v.push_back(static_cast<float>(i));           // whole strains and stresses
        v.push_back(static_cast<float>(i) / 3);       // readings of the benchmarks
        // An odd i lands on a tie at two places: i = 13 gives about 0.065, between 0.06 and 0.07.
        // The product is rounded to float, so it may lie just above or below the tie.
        v.push_back(static_cast<float>(i) * 0.005f);  // halves of hundredths
        // Exact in float at this size, so these are true ties at no places, such as 6.5.
        v.push_back(static_cast<float>(i) + 0.5f);    // halves
    }
    return v;
}

// Floats of every exponent and sign: a fixed walk over the bit patterns.
std::vector<float> SweepOfFloats() {
    std::vector<float> v;
    // The fixed seed makes each run test the same floats, so a failure can be repeated.
    uint32_t bits = 12345;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined. With an odd increment and
        // a multiplier one above a multiple of 4, the sequence repeats only after 2^32 steps, so
        // the 20000 patterns are all different.
        bits = bits * 1664525u + 1013904223u;
        float f;
        // Copies the bits as they are; a cast would convert the number instead. Some patterns may
        // be NaN, which is harmless because the tests compare texts and not floats.
        std::memcpy(&f, &bits, sizeof f);
        v.push_back(f);
    }
    return v;
}

// "0", every DotString up to ten places, and the other patterns of digits and a point.
const char* const kCoveredPatterns[] = {
    "0",        "0.0",       "0.00",       "0.000",       "0.0000",       "0.00000",
    "0.000000", "0.0000000", "0.00000000", "0.000000000", "0.0000000000", "0.",
    "00",       "#00",       "#0.0",       "#0.0#",       "#0.0##",       "0.###",
    "#",        "#.##",      ".00",        "000.0",       "0.#0",
};

TEST(NumberWriterTest, WritesWhatFormatNumberWrites) {
    const std::vector<float> table = TableOfValues();
    const std::vector<float> sweep = SweepOfFloats();
    for (const char* pattern : kCoveredPatterns) {
        // One writer serves all values of its pattern, so this also checks that a call to Write
        // leaves nothing behind that changes the next text.
        const NumberWriter writer(QString::fromLatin1(pattern));
        // Checked first, since an uncovered pattern would otherwise show up only as a text
        // mismatch on the first value.
        ASSERT_TRUE(writer.Covers()) << pattern;
        // Pointers keep the two large vectors from being copied into the list for each pattern.
        // The ASSERT inside ends the test at the first difference instead of reporting thousands.
        for (const std::vector<float>* values : {&table, &sweep})
            for (const float v : *values)
                ASSERT_EQ(Written(writer, v), FormatNumber(v, QString::fromLatin1(pattern)))
                    << "value " << v << " with " << pattern;
    }
}

TEST(NumberWriterTest, WritesWhatFormatScientificWrites) {
    // The list holds the vectors themselves here and lives until the loop ends, so the references
    // stay valid.
    for (const std::vector<float>& values : {TableOfValues(), SweepOfFloats()})
        for (const float v : values)
            ASSERT_EQ(WrittenScientific(v), FormatScientific(v)) << "value " << v;
}

// A caller may ask either way whether to fall back on FormatNumber: Covers() is false and Write
// returns null for the same patterns. The last two patterns hold no digit place.
TEST(NumberWriterTest, LeavesOtherPatternsToFormatNumber) {
    // Exponents, texts around the digits (a damaged DotString), no digits at all.
    for (const QString& pattern :
         {QStringLiteral("0.0E00"), QStringLiteral("0.00E+00"), QStringLiteral(" 0.00"),
          QStringLiteral("0.00 "), QStringLiteral("0.00元"), QStringLiteral("abc"),
          QStringLiteral(""), QStringLiteral(".")}) {
        const NumberWriter writer(pattern);
        EXPECT_FALSE(writer.Covers()) << pattern.toStdString();
        char out[kNumberTextCapacity];
        EXPECT_EQ(writer.Write(1.5f, out), nullptr) << pattern.toStdString();
    }
}

TEST(NumberWriterTest, TheWidestTextFitsItsRoom) {
    // Forty places is the most a writer covers. The lowest float, about -3.4e38, written out in
    // full needs a sign, 39 digits, the point and 40 places: 81 characters.
    const QString widest = QStringLiteral("0.") + QString(40, u'0');
    const NumberWriter writer(widest);
    ASSERT_TRUE(writer.Covers());
    for (const float v : {std::numeric_limits<float>::lowest(), -1.0f / 3.0f}) {
        char out[kNumberTextCapacity];
        const char* end = writer.Write(v, out);
        // Must stop the test here, because the lines below subtract from this pointer.
        ASSERT_NE(end, nullptr);
        // Equality is allowed, as the text needs no room for a terminating zero.
        EXPECT_LE(end - out, kNumberTextCapacity);
        EXPECT_EQ(QString::fromLatin1(out, end - out), FormatNumber(v, widest));
    }
    // One place more is left to FormatNumber.
    EXPECT_FALSE(NumberWriter(widest + u'0').Covers());
}

}  // namespace
}  // namespace zt
