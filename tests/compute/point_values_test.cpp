/*
 * Checks how a reading becomes the text of a point: first its state is settled, then the strain
 * factor is applied, and the display mode decides on rounding, stress and number format. Points
 * with a value show the same text in the grid and in the export, while the other states have
 * separate wordings. The tests build a box record and a sample block by hand and pass both to
 * MakePointText; the last one goes through the application context for a whole box.
 */
#include "compute/point_values.h"

#include <gtest/gtest.h>

#include "compute_fixture.h"

namespace zt {
namespace {

using Mode = DisplayModeCode;

// The reading is in microstrain and the modulus in units of 10^5 MPa, so the stress in MPa is
// modulus × strain / 10.
struct PointCase {
    const char* what;
    Mode mode;
    float reading;
    float modulus;
    const char* dotString;
    const char* expected;
};

TEST(PointTextTest, ValuesOfEachDisplayMode) {
    // Stress 996 comes from 4980 × 2 / 10; its mantissa 9.96 rounds to 10.0 and is not shifted
    // again, hence "10.0E02". The reading 25.4 first becomes strain 25, then stress 2.5, then 2;
    // without the first rounding 2.54 would give 3.
    const PointCase cases[] = {
        {"strain", Mode::Strain, 1000, 2.0f, "0", "1000"},
        {"strain tie down", Mode::Strain, 2.5f, 2.0f, "0", "2"},
        {"strain tie up", Mode::Strain, 3.5f, 2.0f, "0", "4"},
        {"negative strain", Mode::Strain, -37.4f, 2.0f, "0", "-37"},
        {"stress 20", Mode::Stress, 100, 2.0f, "0", "2.0E01"},
        {"stress -7.4", Mode::Stress, -37, 2.0f, "0", "-7.0E00"},
        {"stress zero", Mode::Stress, 0.4f, 2.0f, "0", "0.0E00"},
        {"stress 996", Mode::Stress, 4980, 2.0f, "0", "10.0E02"},
        {"stress 1234", Mode::Stress, 6170, 2.0f, "0", "1.2E03"},
        // The stress is rounded from the whole strain, a half to even.
        {"stress tie down", Mode::Stress, 25, 1.0f, "0", "2.0E00"},
        {"stress tie up", Mode::Stress, 35, 1.0f, "0", "4.0E00"},
        {"stress of a rounded strain", Mode::Stress, 25.4f, 1.0f, "0", "2.0E00"},
        {"measured, no places", Mode::Measured, 12.3456f, 2.0f, "0", "12"},
        {"measured, two places", Mode::Measured, 12.3456f, 2.0f, "0.00", "12.35"},
        {"measured, not rounded first", Mode::Measured, 2.5f, 2.0f, "0.0", "2.5"},
        {"rosette mode gives strains", Mode::Rosettes, 1000, 2.0f, "0", "1000"},
    };
    for (const auto& c : cases) {
        BoxParams box = test::BalancedDefaultBox();
        // Points 0 to 9 take their mode from group 0; mode 1 gives point 4 a factor of 1, so the
        // reading is the strain.
        box.BridgeMode[0] = 1;
        box.Modulus[4] = c.modulus;
        SampleBlock block;
        block.Readings[4] = c.reading;
        const PointText t = MakePointText(box, block, 4, c.mode, c.dotString);
        EXPECT_EQ(t.State, PointState::Value) << c.what;
        EXPECT_EQ(t.GridText(), QString::fromUtf8(c.expected)) << c.what;
        EXPECT_EQ(t.ExportText(), QString::fromUtf8(c.expected)) << c.what;
    }
}

// Mode 2 has the factor 0.78125 with the default record: 1000 becomes 781.25, which Strain rounds
// and Measured keeps.
TEST(PointTextTest, StrainGoesThroughTheFactor) {
    BoxParams box = test::BalancedDefaultBox();
    box.BridgeMode[0] = 2;
    SampleBlock block;
    block.Readings[0] = 1000;
    EXPECT_EQ(MakePointText(box, block, 0, Mode::Strain, "0").Value, QStringLiteral("781"));
    EXPECT_EQ(MakePointText(box, block, 0, Mode::Measured, "0.00").Value, QStringLiteral("781.25"));
}

// The limits are compared with the zero-based point index and the last point belongs to the range:
// 5 is still inside, 6 is not. Point 4 is both unbalanced and overflowed, which fixes the order of
// the two checks.
TEST(PointTextTest, PointsWithoutAValue) {
    BoxParams box = test::BalancedDefaultBox();
    box.FirstPoint = 2;
    box.LastPoint = 5;
    box.Unbalanced[3] = 1;
    box.Unbalanced[4] = 1;
    SampleBlock block;
    block.Readings[4] = kOverflowMark;
    block.Readings[5] = kOverflowMark;
    const struct {
        int point;
        PointState state;
        const char* grid;
        const char* exported;
    } cases[] = {
        {1, PointState::Outside, "", ""},
        {6, PointState::Outside, "", ""},
        {3, PointState::Unbalanced, "未平衡", "nobalance"},
        {4, PointState::Unbalanced, "未平衡", "nobalance"},  // also overflowed
        {5, PointState::Overflow, "溢  出", "overflow"},
    };
    // The state wins over the mode, so no mode may format the overflow mark as a number.
    for (Mode mode : {Mode::Strain, Mode::Stress, Mode::Rosettes, Mode::Measured}) {
        for (const auto& c : cases) {
            const PointText t = MakePointText(box, block, c.point, mode, "0.00");
            EXPECT_EQ(t.State, c.state) << "point " << c.point;
            EXPECT_EQ(t.GridText(), QString::fromUtf8(c.grid)) << "point " << c.point;
            EXPECT_EQ(t.ExportText(), QString::fromUtf8(c.exported)) << "point " << c.point;
        }
    }
}

TEST(PointTextTest, BoxRowUsesTheBoxOwnRecordBlockAndTheContextMode) {
    AppContext ctx;
    test::MakeWorking(ctx, {1, 3});
    ctx.BoxTable[3].BridgeMode[0] = 3;
    ctx.BoxTable[3].LastPoint = 7;
    ctx.SampleBlocks[3].Readings[0] = 200;
    // A different reading in the other working box, so that taking the wrong block would show.
    ctx.SampleBlocks[1].Readings[0] = 999;
    ctx.DisplayMode = Mode::Measured;
    ctx.DotString = QStringLiteral("0.0");
    const BoxPointTexts row = MakeBoxPointTexts(ctx, 3);
    EXPECT_EQ(row[0].GridText(), QStringLiteral("100.0"));
    EXPECT_EQ(row[1].GridText(), QStringLiteral("0.0"));
    EXPECT_EQ(row[8].State, PointState::Outside);
    // The mode argument replaces the context's mode for this call, and a strain ignores the "0.0"
    // pattern.
    EXPECT_EQ(MakeBoxPointTexts(ctx, 3, Mode::Strain)[0].GridText(), QStringLiteral("100"));
}

}  // namespace
}  // namespace zt
