/*
 * Checks the factor that turns a reading into a strain, for each bridge mode and each box setting
 * that enters it. Cases start from a default record, change a few fields and compare the factor
 * with a worked figure. Further tests cover the box scale, the overload that picks a box from the
 * table, and the two functions that multiply a reading by the factor.
 */
#include "compute/strain_factor.h"

#include <gtest/gtest.h>

#include <functional>

#include "compute/point_values.h"
#include "compute_fixture.h"

namespace zt {
namespace {

struct FactorCase {
    const char* what;
    // Applied to a fresh default record before the factor is asked for.
    std::function<void(BoxParams&)> setup;
    // Counts from 0; the mode is looked up for its group of ten, so point 12 uses BridgeMode[1].
    int point;
    double expected;
};

// The figures are written to seven decimals; the float factor must round to each of
// them (1.3148808, what float arithmetic all the way gives, does not).
TEST(StrainFactorTest, MatchesTheWorkedFigures) {
    auto mode = [](int m) {
        // Captures m by copy, because the returned function outlives the call that made it.
        return [m](BoxParams& b) { b.BridgeMode[0] = static_cast<int16_t>(m); };
    };
    // Resistances are stored in hundredths of an ohm and gauge factors in thousandths: 2100 gives
    // 2.000 / 2.100 = 0.9523810, and a lead of 120 on 120 ohm gives 1 + 1.20 / 120 = 1.01. Modes 2
    // and 4 fit 1 / (1 + μ) and half of it: μ = 0.28 gives 0.78125 and 0.390625, and μ = 0.25 in
    // mode 4 gives 0.4.
    const FactorCase cases[] = {
        {"mode 0, defaults", mode(0), 3, 1.0},
        {"mode 1, defaults", mode(1), 3, 1.0},
        {"mode 2, defaults", mode(2), 3, 0.78125},
        {"mode 3, defaults", mode(3), 3, 0.5},
        {"mode 4, defaults", mode(4), 3, 0.390625},
        {"mode 5, defaults", mode(5), 3, 0.25},
        {"mode 0, 350 ohm gauge",
         [](BoxParams& b) {
             b.BridgeMode[0] = 0;
             b.GaugeRes[4] = 35000;
         },
         4, 1.3148810},
        {"mode 1, gauge factor 2.100",
         [](BoxParams& b) {
             b.BridgeMode[0] = 1;
             b.GaugeFactor[2] = 2100;
         },
         2, 0.9523810},
        {"mode 1, lead 1.20 ohm on 120 ohm",
         [](BoxParams& b) {
             b.BridgeMode[0] = 1;
             b.LeadRes[0] = 120;
         },
         0, 1.01},
        {"unknown code 7 is mode 1",
         [](BoxParams& b) {
             b.BridgeMode[0] = 7;
             b.GaugeFactor[1] = 2100;
         },
         1, 0.9523810},
        {"negative code is mode 1",
         [](BoxParams& b) {
             b.BridgeMode[0] = -1;
             b.Poisson[1] = 0.5f;
         },
         1, 1.0},
        {"point 12 takes group 1's mode",
         [](BoxParams& b) {
             b.BridgeMode[0] = 2;
             b.BridgeMode[1] = 3;
             b.GaugeRes[12] = 12000;
             b.GaugeFactor[12] = 2000;
             b.Correction[12] = 1;
         },
         12, 0.5},
        {"point 9 keeps group 0's mode",
         [](BoxParams& b) {
             b.BridgeMode[0] = 2;
             b.BridgeMode[1] = 3;
         },
         9, 0.78125},
        {"modes 2 and 4 use the point's own Poisson ratio",
         [](BoxParams& b) {
             b.BridgeMode[0] = 4;
             b.Poisson[5] = 0.25f;
         },
         5, 0.4},
        {"correction coefficient",
         [](BoxParams& b) {
             b.BridgeMode[0] = 1;
             b.Correction[6] = 1.5f;
         },
         6, 1.5},
    };
    for (const auto& c : cases) {
        BoxParams box = test::BalancedDefaultBox();
        c.setup(box);
        // The tolerance is half a unit of the seventh decimal, so a result off by one in that
        // place fails.
        EXPECT_NEAR(StrainFactor(box, c.point), c.expected, 5e-8) << c.what;
    }
}

TEST(StrainFactorTest, BoxScaleDoublesEveryMode) {
    for (int m = 0; m <= 5; ++m) {
        BoxParams box = test::BalancedDefaultBox();
        box.BridgeMode[0] = static_cast<int16_t>(m);
        box.GaugeRes[7] = 35000;  // so that mode 0 is not simply 1
        const float single = StrainFactor(box, 7);
        // Set after the first call, so both factors come from the same record and differ by the
        // scale alone.
        box.BoxScale = 2.0f;
        EXPECT_FLOAT_EQ(StrainFactor(box, 7), 2 * single) << "mode " << m;
    }
}

// The table is indexed by the box number as given, with no shift: only box 5 gets mode 5, and its
// neighbour 4 keeps factor 1. Both values are exact in float, so plain equality is enough.
TEST(StrainFactorTest, TableFormReadsTheNumberedBox) {
    BoxRecords table{};
    SetDefaultParams(table);
    table[5].BridgeMode[0] = 5;
    EXPECT_EQ(StrainFactor(table, 5, 0), 0.25f);
    EXPECT_EQ(StrainFactor(table, 4, 0), 1.0f);
}

// 1000 × 0.78125 = 781.25 is exact in float. MeasuredValue must return it whole; IntegerStrain
// does the rounding, yet still returns a floating value.
TEST(StrainFactorTest, ReadingTimesFactorIsNotRoundedBeforeTheCallerAsks) {
    BoxParams box = test::BalancedDefaultBox();
    box.BridgeMode[0] = 2;
    SampleBlock block;
    block.Readings[0] = 1000;
    EXPECT_EQ(MeasuredValue(box, block, 0), 781.25f);
    EXPECT_EQ(IntegerStrain(box, block, 0), 781.0f);
}

}  // namespace
}  // namespace zt
