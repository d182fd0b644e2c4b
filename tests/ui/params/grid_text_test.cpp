// What the three grids show after they are built from the box table, and their layout.

#include <QComboBox>
#include <QTabBar>
#include <functional>

#include "params_fixture.h"

namespace zt::test {
namespace {

// One cell to read back: setup changes the default table, the dialog opens in the given mode, and
// the cell at row and col must show text. Row 0 is the header and column 0 the row label, so data
// cells start at 1, 1.
struct TextCase {
    const char* name;
    const char* grid;
    int mode;  // 0 compact, 1 expanded (box 3, the second working box, chosen)
    std::function<void(BoxRecords&)> setup;
    int row;
    int col;
    const char* text;
};

void None(BoxRecords&) {}

// The cases run with boxes 0, 2 and 5 working, which the grids label 1, 3 and 6. A compact row
// follows the working list, not the table index: t[2] is row 2, and row 4 is the first filler. In
// expanded mode the rows are points of box 3, so GaugeFactor[6] is row 7. Stored units differ from
// the shown ones: LeadRes 50 shows as 0.5, and GaugeFactor 2080 as 2.080, or 2.08 when expanded.
const TextCase kTextCases[] = {
    // Box characteristics: one row per working box, in box-number order.
    {"box label", "MSFlexGrid3", 0, None, 2, 0, "3"},
    {"box header", "MSFlexGrid3", 0, None, 0, 3, "比例系数"},
    {"first point", "MSFlexGrid3", 0, None, 1, 1, "1"},
    {"last point", "MSFlexGrid3", 0, None, 1, 2, "10"},
    {"scale", "MSFlexGrid3", 0, None, 1, 3, "1.000"},
    {"scale 0.5", "MSFlexGrid3", 0, [](BoxRecords& t) { t[0].BoxScale = 0.5f; }, 1, 3, "0.500"},
    {"mode 0", "MSFlexGrid3", 0, None, 1, 4, "方式一"},
    {"mode 5", "MSFlexGrid3", 0, [](BoxRecords& t) { t[2].BridgeMode[5] = 5; }, 2, 9, "方式六"},
    {"mode 7", "MSFlexGrid3", 0, [](BoxRecords& t) { t[0].BridgeMode[1] = 7; }, 1, 5, ""},
    {"box filler", "MSFlexGrid3", 0, None, 4, 0, ""},
    // Bridge and specimen.
    {"bridge label", "MSFlexGrid2", 0, None, 3, 0, "6号机箱"},
    {"gauge res", "MSFlexGrid2", 0, None, 1, 1, "120.0"},
    {"lead res", "MSFlexGrid2", 0, None, 1, 2, "0.0"},
    {"gauge factor", "MSFlexGrid2", 0, None, 1, 3, "2.000"},
    {"modulus", "MSFlexGrid2", 0, None, 1, 4, "2.0"},
    {"poisson", "MSFlexGrid2", 0, None, 1, 5, "0.28"},
    {"lead res 0.5", "MSFlexGrid2", 0, [](BoxRecords& t) { t[0].LeadRes[0] = 50; }, 1, 2, "0.5"},
    {"factor compact", "MSFlexGrid2", 0, [](BoxRecords& t) { t[0].GaugeFactor[0] = 2080; }, 1, 3,
     "2.080"},
    {"factor expanded", "MSFlexGrid2", 1, [](BoxRecords& t) { t[2].GaugeFactor[6] = 2080; }, 7, 3,
     "2.08"},
    {"modulus 3 places", "MSFlexGrid2", 0, [](BoxRecords& t) { t[0].Modulus[0] = 2.1234f; }, 1, 4,
     "2.123"},
    {"bridge point label", "MSFlexGrid2", 1, None, 4, 0, "3-4"},
    {"bridge expanded head", "MSFlexGrid2", 1, None, 0, 0, "测点号"},
    {"bridge filler", "MSFlexGrid2", 0, None, 5, 1, ""},
    // Channel properties.
    {"channel label", "MSFlexGrid1", 0, None, 1, 0, "1号机箱"},
    {"channel head", "MSFlexGrid1", 0, None, 0, 0, "机箱号"},
    {"unit", "MSFlexGrid1", 0, None, 1, 1, "με"},
    {"correction", "MSFlexGrid1", 0, None, 1, 2, "1"},
    {"correction 1.05", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].Correction[0] = 1.05f; }, 1, 2,
     "1.05"},
    {"descrip keeps blanks", "MSFlexGrid1", 0, None, 1, 3, "1- 1 "},
    {"descrip expanded", "MSFlexGrid1", 1, None, 10, 3, "3-10 "},
    {"alarm off", "MSFlexGrid1", 0, None, 1, 4, "OFF"},
    {"limit hidden", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].AlarmLimit[0] = 77; }, 1, 5, ""},
    {"upper alarm", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].AlarmMode[0] = 1; }, 1, 4,
     "上限报警"},
    {"unset limit", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].AlarmMode[0] = 1; }, 1, 5, "0"},
    {"lower limit", "MSFlexGrid1", 0,
     [](BoxRecords& t) {
         // The limit cell stays blank while the alarm is off, so the mode has to be set for -5 to
         // show.
         t[0].AlarmMode[0] = 2;
         t[0].AlarmLimit[0] = -5;
     },
     1, 5, "-5"},
    {"alarm 7", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].AlarmMode[0] = 7; }, 1, 4, "OFF"},
    {"display on", "MSFlexGrid1", 0, None, 1, 6, "ON"},
    {"display off", "MSFlexGrid1", 0, [](BoxRecords& t) { t[0].DisplaySwitch[0] = 3; }, 1, 6,
     "OFF"},
    {"channel point label", "MSFlexGrid1", 1, None, 1, 0, "3-1"},
};

TEST_F(ParamsTest, EveryColumnShowsItsFieldAfterARebuild) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        // A new default table for each case, so that no setup leaks into the next one.
        Fresh({0, 2, 5});
        c.setup(ctx_.BoxTable);
        // The dialog takes its mode from the context as it opens, so the mode and the setup must
        // be in place before Open.
        ctx_.GridMode = static_cast<int16_t>(c.mode);
        FrmchSet& dialog = Open(1);
        if (c.mode == 1) {
            auto* work = Find<QComboBox>(QStringLiteral("WorkCombo"));
            work->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt keeps for the user's own picks, so
            // the signal is sent by hand to make the grids show box 3.
            emit work->activated(1);
        }
        EXPECT_EQ(Grid(c.grid)->TextMatrix(c.row, c.col), QString::fromUtf8(c.text));
        dialog.close();
    }
}

// The tag behind a row is the box number counted from 1 in compact mode (table index 5 gives 6)
// and the point number in expanded mode. Fillers differ by grid: 0 in the box grid, -1 in the
// bridge grid.
TEST_F(ParamsTest, RowTagsMarkBoxesPointsAndFillers) {
    Work({0, 2, 5});
    Open(1);
    FlexGrid* box = Grid("MSFlexGrid3");
    FlexGrid* bridge = Grid("MSFlexGrid2");
    EXPECT_EQ(box->Rows(), 9);
    EXPECT_EQ(box->RowData(1), 1);
    EXPECT_EQ(box->RowData(3), 6);
    EXPECT_EQ(box->RowData(4), 0);
    EXPECT_EQ(bridge->RowData(2), 3);
    EXPECT_EQ(bridge->RowData(4), -1);
    ClickOption(window_.get(), 1);
    EXPECT_EQ(bridge->Rows(), 11);
    EXPECT_EQ(bridge->RowData(10), 10);
}

TEST_F(ParamsTest, GridsFollowTheLayoutRule) {
    Work({0, 2, 5});
    Open(1);
    FlexGrid* box = Grid("MSFlexGrid3");
    FlexGrid* channel = Grid("MSFlexGrid1");
    FlexGrid* bridge = Grid("MSFlexGrid2");
    EXPECT_EQ(box->RowHeight(0), 302);
    EXPECT_EQ(box->RowHeight(5), 306);
    EXPECT_EQ(box->ColWidth(9), 843);
    EXPECT_EQ(channel->ColWidth(0), 1204);
    // The widths add up to 8430, six shares of 1405. The modulus column takes a third of a share,
    // 468, from the Poisson column, which gives 1873 and 937. Expanded, a share is 1353 and its
    // third 451, hence 1804 and 902 below.
    const int compact[] = {1405, 1405, 1405, 1405, 1873, 937};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(bridge->ColWidth(c), compact[c]) << c;
    // Expanded: eleven rows, so the scroll bar's room is kept.
    ClickOption(window_.get(), 1);
    EXPECT_EQ(channel->ColWidth(3), (8520 - 370) / 7);
    EXPECT_EQ(bridge->ColWidth(0), 1353);
    EXPECT_EQ(bridge->ColWidth(4), 1804);
    EXPECT_EQ(bridge->ColWidth(5), 902);
}

// With all twelve boxes working the box grid has no fillers: one header and twelve rows. A column
// drops from the 843 seen with three boxes to 822.
TEST_F(ParamsTest, TwelveWorkingBoxesGiveThirteenRowsAndNarrowerColumns) {
    Work({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    Open(1);
    FlexGrid* box = Grid("MSFlexGrid3");
    EXPECT_EQ(box->Rows(), 13);
    EXPECT_EQ(box->ColWidth(0), 822);
    EXPECT_EQ(box->TextMatrix(12, 0), QStringLiteral("12"));
    EXPECT_EQ(Grid("MSFlexGrid2")->ColWidth(1), (8520 - 400) / 6);
}

}  // namespace
}  // namespace zt::test
