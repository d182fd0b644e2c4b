/*
 * Checks the rosette results as the user sees them, from the readings of two to four gauges to the
 * rows of the grid. The fixture puts a rosette into a box record and its readings into a sample
 * block; ComputeRosette works out the figures and MakeRosetteRow turns them into texts. The later
 * tests cover damaged input, groups without a type and the collection of rows over the working
 * boxes. Box and group indexes count from 0 in the code and from 1 in the labels.
 */
#include "compute/rosette.h"

#include <gtest/gtest.h>

#include <vector>

#include "compute/rosette_rows.h"
#include "compute_fixture.h"

namespace zt {
namespace {

// What GridText shows for a missing figure; the row's own Values stay empty.
constexpr const char* kNone = "------";

// Box 3 (shown as 3) with one rosette in group k on points 1..n, readings as given.
class RosetteTest : public ::testing::Test {
  protected:
    // Also called inside the loops below to start each case from a fresh box. It does not touch
    // the block.
    void SetUp() override {
        box = test::BalancedDefaultBox();
        // Factor 1 with the default record, so the readings are the strains.
        box.BridgeMode[0] = 1;
    }
    // Elements name their points from 1, while Readings counts from 0: point n is read from
    // Readings[n - 1]. So firstPoint must be at least 1, and there may be at most four readings,
    // one for each point field.
    void Define(int k, int type, const std::vector<float>& readings, int firstPoint = 1) {
        const auto kk = static_cast<size_t>(k);
        box.RosetteType[kk] = static_cast<int16_t>(type);
        int16_t* points[] = {&box.RosettePoint1[kk], &box.RosettePoint2[kk], &box.RosettePoint3[kk],
                             &box.RosettePoint4[kk]};
        for (size_t i = 0; i < readings.size(); ++i) {
            *points[i] = static_cast<int16_t>(firstPoint + static_cast<int>(i));
            block.Readings[static_cast<size_t>(firstPoint - 1) + i] = readings[i];
        }
    }
    // Gives the cells in column order: label, type name, two principal strains, two principal
    // stresses, shear, angle. The result is empty when the group has no row.
    std::vector<QString> Grid(int k) const {
        const auto row = MakeRosetteRow(2, box, block, k);
        std::vector<QString> cells;
        if (row)
            for (int c = 0; c < kRosetteGridColumns; ++c)
                cells.push_back(row->GridText(c));
        return cells;
    }
    static std::vector<QString> Texts(std::initializer_list<const char*> texts) {
        std::vector<QString> out;
        for (const char* t : texts)
            out.push_back(QString::fromUtf8(t));
        return out;
    }
    BoxParams box;
    SampleBlock block;
};

// Type 2 with 100, 50, -100 has P = 0, Q = 100, R = 50 and S = 111.80: strains ±112, stresses
// ±111.80 × 0.2 / 1.28 = ±17.47, angle ½·atan(0.5) = 13.28. The figures fit a modulus of 2.0 and a
// Poisson ratio of 0.28. With Q = 0 the quotient R / Q does not exist, and the sign of R picks
// -45.0 or 45.0. Type 4 takes P as the mean of all four readings, 250 / 4 = 62.5.
TEST_F(RosetteTest, WorkedRows) {
    const struct {
        const char* what;
        int type;
        std::vector<float> readings;
        std::vector<const char*> cells;
    } cases[] = {
        {"type 2",
         2,
         {100, 50, -100},
         {"三片直角", "112", "-112", "17.47", "-17.47", "17.47", "13.28"}},
        {"type 1", 1, {300, -100}, {"两片直角", "300", "-100", "59.03", "-3.47", kNone, kNone}},
        {"type 3",
         3,
         {200, 50, -50},
         {"等 角 形", "212", "-79", "41.22", "-4.18", "22.7", "11.71"}},
        {"type 2, Q = 0, R > 0",
         2,
         {100, 180, 100},
         {"三片直角", "180", "20", "40.28", "15.28", "12.5", "-45.0"}},
        {"type 2, Q = 0, R < 0",
         2,
         {100, 30, 100},
         {"三片直角", "170", "30", "38.72", "16.84", "10.94", "45.0"}},
        {"type 4",
         4,
         {200, 100, -100, 50},
         {"伞    形", "215", "-90", "41.12", "-6.4", "23.76", "4.73"}},
        {"type 5",
         5,
         {200, 100, -100, 50},
         {"扇    形", "203", "-103", "37.76", "-9.98", "23.87", "5.45"}},
    };
    for (const auto& c : cases) {
        SetUp();
        Define(0, c.type, c.readings);
        // Box index 2 and group 0 are shown as "3-1".
        std::vector<QString> expected{QStringLiteral("3-1")};
        for (const char* cell : c.cells)
            expected.push_back(QString::fromUtf8(cell));
        EXPECT_EQ(Grid(0), expected) << c.what;
    }
}

TEST_F(RosetteTest, ElementsAreWholeStrainsThroughTheFactor) {
    box.BridgeMode[0] = 3;  // factor 0.5: the readings become the type 2 example
    // 100.6 × 0.5 = 50.3 is rounded to 50 before the equations; with 50.3 the shear would be 17.49
    // and not 17.47.
    Define(0, 2, {200, 100.6f, -200});
    EXPECT_EQ(Grid(0),
              Texts({"3-1", "三片直角", "112", "-112", "17.47", "-17.47", "17.47", "13.28"}));
}

// Column 4 is the first principal stress. Changes at elements 2 and 3 leave it alone, while
// doubling the modulus of element 1 doubles it to 34.94.
TEST_F(RosetteTest, ElementOneGivesModulusAndRatio) {
    Define(0, 2, {100, 50, -100});
    box.Modulus[1] = 9.0f;
    box.Poisson[2] = 0.4f;
    EXPECT_EQ(Grid(0)[4], QStringLiteral("17.47"));
    box.Modulus[0] = 4.0f;
    EXPECT_EQ(Grid(0)[4], QStringLiteral("34.94"));
}

// A ratio of 1 or -1 would make 1 - μ² zero in Hooke's law, so it invalidates the rosette just as
// a bad element does.
TEST_F(RosetteTest, RowsWithoutValuesKeepLabelAndName) {
    const struct {
        const char* what;
        void (*damage)(BoxParams&, SampleBlock&);
    } cases[] = {
        {"overflowed element", [](BoxParams&, SampleBlock& s) { s.Readings[2] = kOverflowMark; }},
        {"unbalanced element", [](BoxParams& b, SampleBlock&) { b.Unbalanced[1] = 1; }},
        {"element naming no point", [](BoxParams& b, SampleBlock&) { b.RosettePoint3[0] = 0; }},
        {"element beyond the record", [](BoxParams& b, SampleBlock&) { b.RosettePoint2[0] = 300; }},
        {"Poisson ratio 1", [](BoxParams& b, SampleBlock&) { b.Poisson[0] = 1.0f; }},
        {"Poisson ratio -1", [](BoxParams& b, SampleBlock&) { b.Poisson[0] = -1.0f; }},
    };
    for (const auto& c : cases) {
        SetUp();
        block = {};
        Define(0, 2, {100, 50, -100});
        // Must come after Define, which would overwrite the damaged type, points and readings.
        c.damage(box, block);
        // Equality with a default result means that no half-worked figures are left in the fields.
        EXPECT_EQ(ComputeRosette(box, block, 0), RosetteResult{}) << c.what;
        EXPECT_EQ(Grid(0), Texts({"3-1", "三片直角", kNone, kNone, kNone, kNone, kNone, kNone}))
            << c.what;
        const auto row = MakeRosetteRow(2, box, block, 0);
        ASSERT_TRUE(row);
        for (const QString& v : row->Values)
            EXPECT_TRUE(v.isEmpty()) << c.what;
    }
}

TEST_F(RosetteTest, TypeOneLeavesShearAndAngleEmptyForTheWorkbook) {
    Define(0, 1, {300, -100});
    const auto row = MakeRosetteRow(2, box, block, 0);
    ASSERT_TRUE(row);
    // Values leaves out the label and the type name, so index 3 here is grid column 5.
    EXPECT_EQ(row->Values[3], QStringLiteral("-3.47"));
    EXPECT_TRUE(row->Values[4].isEmpty());
    EXPECT_TRUE(row->Values[5].isEmpty());
}

// Unlike a damaged rosette, which keeps its row, a group with a type outside 1 to 5 gives none.
// Group 20 lies past the last index, 19.
TEST_F(RosetteTest, GroupsWithoutATypeTakeNoRow) {
    for (int type : {0, -1, 6}) {
        box.RosetteType[0] = static_cast<int16_t>(type);
        EXPECT_FALSE(MakeRosetteRow(2, box, block, 0)) << type;
        EXPECT_FALSE(ComputeRosette(box, block, 0).Valid) << type;
    }
    EXPECT_FALSE(MakeRosetteRow(2, box, block, 20));
}

TEST(RosetteRowsTest, WorkingBoxesInOrderOneRowPerDefinedGroup) {
    AppContext ctx;
    // Given out of order on purpose: the rows must still come out by box index, 2 before 4.
    test::MakeWorking(ctx, {4, 2});
    // Named after the number shown to the user, 3, which is index 2.
    BoxParams& b3 = ctx.BoxTable[2];
    b3.RosetteType[0] = 2;
    b3.RosetteType[2] = 1;
    b3.RosetteType[19] = 0;
    ctx.BoxTable[4].RosetteType[19] = 3;
    ctx.BoxTable[7].RosetteType[0] = 2;  // not working
    ctx.SampleBlocks[2].Readings = {};
    ctx.SampleBlocks[2].Readings[0] = 300;
    ctx.SampleBlocks[2].Readings[1] = -100;
    b3.RosettePoint1[2] = 1;
    b3.RosettePoint2[2] = 2;

    const std::vector<RosetteRow> rows = MakeRosetteRows(ctx);
    // Stops the test here if a row is missing, as the lines below index into the vector.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(RosetteRowCount(ctx), 3);
    EXPECT_EQ(rows[0].Label, QStringLiteral("3-1"));
    EXPECT_EQ(rows[1].Label, QStringLiteral("3-3"));
    EXPECT_EQ(rows[1].GridText(2), QStringLiteral("300"));
    EXPECT_EQ(rows[1].GridText(6), QString::fromUtf8(kNone));
    EXPECT_EQ(rows[2].Label, QStringLiteral("5-20"));
    EXPECT_EQ(rows[2].TypeName, QStringLiteral("等 角 形"));
    // The overload on the context takes box index and group index, and must agree with the result
    // stored in the row.
    EXPECT_EQ(ComputeRosette(ctx, 2, 2), rows[1].Result);
}

TEST(RosetteTypesTest, NamesAndElementCounts) {
    const char* names[] = {"两片直角", "三片直角", "等 角 形", "伞    形", "扇    形"};
    const int counts[] = {2, 3, 3, 4, 4};
    for (int t = 1; t <= 5; ++t) {
        EXPECT_EQ(RosetteTypeName(t), QString::fromUtf8(names[t - 1]));
        EXPECT_EQ(RosetteElementCount(t), counts[t - 1]);
    }
    EXPECT_TRUE(RosetteTypeName(0).isEmpty());
    EXPECT_EQ(RosetteElementCount(6), 0);
}

}  // namespace
}  // namespace zt
