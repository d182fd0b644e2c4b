/*
 * Exercises the box table in AppContext: defaults, checking and repair of parameters, snapshot and
 * restore, and the list of working boxes. SetUp() applies the defaults, which leave Status at -1,
 * and Work() marks boxes and rebuilds the list, which does not follow later Status changes by
 * itself. The list holds numbers counted from one, whereas table indexes, WidestBox() and
 * CurrentBox() count from zero and use -1 for none.
 */
#include "model/box_table.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zt {
namespace {

class BoxTableTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDefaultParams(ctx.BoxTable); }
    // BuildWorkingList() returns the count and the caller stores it. Boxes marked by an earlier
    // call stay marked.
    void Work(std::initializer_list<int> boxes) {
        for (int b : boxes)
            ctx.BoxTable[b].Status = 1;
        ctx.WorkingBoxCount = BuildWorkingList(ctx);
    }
    AppContext ctx;
};

TEST_F(BoxTableTest, DefaultDescriptionsFillTheFieldWidth) {
    // "16-10" uses all five bytes and leaves no room for a terminator, hence the explicit length.
    // Shorter texts end in a blank, which text() drops.
    EXPECT_EQ(QByteArray(ctx.BoxTable[15].Descrip[9].bytes.data(), 5), QByteArray("16-10"));
    EXPECT_EQ(QByteArray(ctx.BoxTable[0].Descrip[0].bytes.data(), 5), QByteArray("1- 1 "));
    EXPECT_EQ(ctx.BoxTable[0].Descrip[0].text(), QStringLiteral("1- 1"));
    EXPECT_EQ(ctx.BoxTable[4].Unit[3].text(), QStringLiteral("με"));
}

TEST_F(BoxTableTest, DefaultsLeaveUnlistedFieldsAlone) {
    ctx.BoxTable[3].BalanceValue[2] = 77;
    ctx.BoxTable[3].LeadRes[2] = 15;
    ctx.BoxTable[3].GaugeRes[10] = 5;
    // SetUp() has already applied the defaults once; this second call must not wipe a balance or
    // GaugeRes entry 10.
    SetDefaultParams(ctx.BoxTable);
    EXPECT_EQ(ctx.BoxTable[3].BalanceValue[2], 77);
    EXPECT_EQ(ctx.BoxTable[3].LeadRes[2], 15);
    EXPECT_EQ(ctx.BoxTable[3].GaugeRes[10], 5);
    EXPECT_EQ(ctx.BoxTable[3].Status, -1);
}

TEST_F(BoxTableTest, CheckParamsFindsUnusableBoxes) {
    struct Case {
        const char* what;
        void (*damage)(BoxRecords&);
        bool usable;
    };
    // The cases sit on both sides of a limit: a zero correction fails at point 9 but passes at
    // point 10, and a last point of 10 is refused.
    const Case cases[] = {
        {"defaults", [](BoxRecords&) {}, true},
        {"lead resistance 0", [](BoxRecords& t) { t[2].LeadRes[0] = 0; }, true},
        {"correction 0 at point 9", [](BoxRecords& t) { t[2].Correction[9] = 0; }, false},
        {"correction 0 at point 10", [](BoxRecords& t) { t[2].Correction[10] = 0; }, true},
        {"gauge factor 0", [](BoxRecords& t) { t[4].GaugeFactor[0] = 0; }, false},
        {"box scale 0", [](BoxRecords& t) { t[7].BoxScale = 0; }, false},
        {"last point 10", [](BoxRecords& t) { t[1].LastPoint = 10; }, false},
        {"first point -1", [](BoxRecords& t) { t[1].FirstPoint = -1; }, false},
    };
    for (const Case& c : cases) {
        BoxRecords table{};
        SetDefaultParams(table);
        c.damage(table);
        // Checking may repair values in place, so each check gets its own table; otherwise the
        // second would judge what the first had mended.
        BoxRecords boxByBox = table;
        EXPECT_EQ(std::all_of(boxByBox.begin(), boxByBox.end(),
                              [](BoxParams& b) { return CheckBoxParams(b); }),
                  c.usable)
            << c.what << ", box by box";
        EXPECT_EQ(CheckParams(table), c.usable) << c.what;
    }
}

TEST_F(BoxTableTest, RosetteRepairsStayWhenALaterBoxFails) {
    ctx.BoxTable[0].RosettePoint3[4] = 60;
    ctx.BoxTable[6].RosetteType[19] = -1;
    ctx.BoxTable[6].RosettePoint1[0] = -2;
    ctx.BoxTable[9].RosettePoint2[0] = 99;
    // Boxes are checked in table order. Boxes 0 and 6 are repaired before box 7 fails, and box 9
    // is not looked at.
    ctx.BoxTable[7].BoxScale = 0;
    EXPECT_FALSE(CheckParams(ctx.BoxTable));
    EXPECT_EQ(ctx.BoxTable[0].RosettePoint3[4], 3);
    EXPECT_EQ(ctx.BoxTable[6].RosetteType[19], 0);
    EXPECT_EQ(ctx.BoxTable[6].RosettePoint1[0], 1);
    EXPECT_EQ(ctx.BoxTable[9].RosettePoint2[0], 99);  // never reached
}

TEST_F(BoxTableTest, RestoreBringsBackEditableFieldsOnly) {
    Work({1, 4});
    SnapshotTable(ctx);
    // Entry 59 is the last that a restore brings back; entry 60, changed below, keeps its new
    // value.
    ctx.BoxTable[1].GaugeRes[59] = 1;
    ctx.BoxTable[1].Descrip[0].setText("x");
    ctx.BoxTable[1].RosetteType[19] = 5;
    ctx.BoxTable[1].BalanceValue[0] = 42;
    ctx.BoxTable[1].GaugeRes[60] = 9;
    ctx.BoxTable[4].Status = 0;
    RestoreTable(ctx);
    EXPECT_EQ(ctx.BoxTable[1].GaugeRes[59], ctx.BoxTableBackup[1].GaugeRes[59]);
    EXPECT_EQ(ctx.BoxTable[1].Descrip[0].text(), QStringLiteral("2- 1"));
    EXPECT_EQ(ctx.BoxTable[1].RosetteType[19], 0);
    EXPECT_EQ(ctx.BoxTable[1].BalanceValue[0], 42);
    EXPECT_EQ(ctx.BoxTable[1].GaugeRes[60], 9);
    EXPECT_EQ(ctx.BoxTable[4].Status, 1);
    EXPECT_EQ(ctx.WorkingBoxCount, 2);
}

TEST_F(BoxTableTest, WorkingListWidestAndCurrentBox) {
    Work({2, 5, 9});
    EXPECT_EQ(ctx.WorkingBoxCount, 3);
    EXPECT_EQ(ctx.WorkingBoxes[0], 3);
    EXPECT_EQ(ctx.WorkingBoxes[2], 10);
    EXPECT_EQ(WidestBox(ctx), 2);  // equal counts: the first wins
    ctx.BoxTable[9].FirstPoint = 0;
    ctx.BoxTable[2].LastPoint = 4;
    EXPECT_EQ(WidestBox(ctx), 5);

    struct Case {
        int16_t pos;
        int16_t box;
    };
    // Positions count from one: 1 gives the first listed box, 3 the last, and 0, -1 and 4 fall
    // outside.
    for (const Case c : {Case{0, -1}, {-1, -1}, {1, 2}, {3, 9}, {4, -1}}) {
        ctx.SelectedBoxPos = c.pos;
        EXPECT_EQ(CurrentBox(ctx), c.box) << "pos " << c.pos;
    }
    // Only the count shrinks; the list still holds its third entry. Position 3 must therefore be
    // judged by the count, not by what the entry says.
    ctx.WorkingBoxCount = 2;
    ctx.SelectedBoxPos = 3;
    EXPECT_EQ(CurrentBox(ctx), -1);
    ctx.WorkingBoxCount = 0;
    EXPECT_EQ(WidestBox(ctx), -1);
}

}  // namespace
}  // namespace zt
