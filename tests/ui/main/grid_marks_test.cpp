// The data grid's alarm colours, tool tips and the unit of the measured-value caption.

#include "ui/main/grid_marks.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "compute/point_values.h"
#include "main_fixture.h"
#include "ui/common/flex_grid.h"

namespace zt::test {
namespace {

// Follows an alarm from its colour to the finished grid. AlarmLook is tested alone with pairs of
// colours; the remaining tests go through the main window with one box whose limits, units and
// readings the fixture writes straight into ctx. ShowSampleValues turns these into cell colours,
// tool tips and the alarm count, so a test that changes readings has to call it again before
// looking. The unit caption is renewed by choosing a display mode or laying the grid out again.
TEST(AlarmLook, TheAlarmColourIsTheTextWhereItReadsElseTheBackground) {
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // look holds the expected text colour, then the background. An empty one is an invalid colour
    // and means the cell keeps its own. Red on white can be read, so it becomes the text and the
    // background stays empty; yellow on white cannot, so it fills the background under black text.
    // On a black grid the text over a filled cell is white instead.
    const struct {
        const char* what;
        QColor alarm;
        QColor background;
        CellLook look;
    } cases[] = {
        {"red on white reads", QColor(255, 0, 0), white, {QColor(255, 0, 0), {}}},
        {"blue on white reads", QColor(0, 0, 255), white, {QColor(0, 0, 255), {}}},
        {"yellow on white", QColor(255, 255, 0), white, {black, QColor(255, 255, 0)}},
        {"white on white", white, white, {black, white}},
        {"navy on black", QColor(0, 0, 128), black, {white, QColor(0, 0, 128)}},
        {"no alarm", QColor(), white, {}},
    };
    for (const auto& c : cases) {
        const CellLook look = AlarmLook(c.alarm, c.background);
        EXPECT_EQ(look.text, c.look.text) << c.what;
        EXPECT_EQ(look.background, c.look.background) << c.what;
    }
}

// Box 1 works and is balanced; point 1 watches an upper limit of 100, point 2 a lower
// limit of -50, point 3 an upper limit it stays under. Upper alarms are red, lower ones
// yellow, which does not read as text on the white grid.
class GridAlarms : public MainWindowTest {
  protected:
    void SetUp() override {
        AddBox(0);
        // Colours are stored with red in the lowest byte and green in the next: 255 is pure red,
        // and 65535 = 255 + 255 * 256 is red and green together, which is yellow.
        settings->SetAlertUpColor(255);
        settings->SetAlertDnColor(65535);
        Start();
        BoxParams& box = ctx.BoxTable[0];
        box.Unbalanced.fill(0);
        SetAlarm(0, kAlarmAbove, 100);
        SetAlarm(1, kAlarmBelow, -50);
        SetAlarm(2, kAlarmAbove, 100);
        // One unit for all points, so that the caption can show it until a test sets a different
        // one.
        for (int j = 0; j < kBoxPoints; ++j)
            box.Unit[static_cast<size_t>(j)].setText(QStringLiteral("MPa"));
        box.Descrip[0].setText(QStringLiteral("梁中"));
        box.Descrip[1].setText(QStringLiteral("翼缘"));
        ctx.SampleBlocks[0].Readings[0] = 500;
        ctx.SampleBlocks[0].Readings[1] = -500;
        ctx.SampleBlocks[0].Readings[2] = 50;
        // Limits apply to the measured value, not to the raw reading, so the fixture makes sure
        // its readings land on the intended side. A failed assertion in SetUp keeps the test body
        // from running.
        ASSERT_GT(MeasuredValue(box, 0, 500.0f), 100);
        ASSERT_LT(MeasuredValue(box, 1, -500.0f), -50);
        ASSERT_LT(MeasuredValue(box, 2, 50.0f), 100);
    }

    // point counts from 0, so 0 is the box's point 1 and stands in grid column 1.
    void SetAlarm(int point, uint8_t mode, int16_t limit) {
        ctx.BoxTable[0].AlarmMode[static_cast<size_t>(point)] = mode;
        ctx.BoxTable[0].AlarmLimit[static_cast<size_t>(point)] = limit;
    }

    [[nodiscard]] QString AlarmPanel() const {
        return window->findChild<QLabel*>(QStringLiteral("StatusPanel2"))->text();
    }
};

TEST_F(GridAlarms, PointsInAlarmTakeTheirColourInEveryPointMode) {
    FlexGrid* g = window->Grid();
    // Mode 2 is left out because its rows are rosettes, not boxes with a column for each point.
    for (const int mode : {0, 1, 3}) {
        SCOPED_TRACE(mode);
        window->ChooseDisplayMode(mode);
        window->ShowSampleValues();
        // Both ways of marking side by side: red reads on white and colours the text, yellow does
        // not and goes behind black text.
        EXPECT_EQ(g->CellTextColour(1, 1), QColor(255, 0, 0));
        EXPECT_FALSE(g->CellBackColour(1, 1).isValid());
        EXPECT_EQ(g->CellBackColour(1, 2), QColor(255, 255, 0));
        EXPECT_EQ(g->CellTextColour(1, 2), QColor(Qt::black));
        // Column 3 is the point that has a limit but stays under it; the others have no alarm set
        // by the fixture.
        for (int col = 3; col <= 10; ++col) {
            EXPECT_FALSE(g->CellTextColour(1, col).isValid()) << col;
            EXPECT_FALSE(g->CellBackColour(1, col).isValid()) << col;
        }
        EXPECT_EQ(AlarmPanel(), QStringLiteral("报警测点：2"));
    }
    // The next pass without alarms gives the cells back their own colours.
    ctx.SampleBlocks[0].Readings[0] = 0;
    // Zero lies between -50 and 100, so neither alarm remains. Colours left over from the pass
    // before would show here.
    ctx.SampleBlocks[0].Readings[1] = 0;
    window->ShowSampleValues();
    EXPECT_FALSE(g->CellTextColour(1, 1).isValid());
    EXPECT_FALSE(g->CellBackColour(1, 2).isValid());
    EXPECT_EQ(AlarmPanel(), QStringLiteral("报警测点：0"));
}

TEST_F(GridAlarms, ToolTipsGiveDescriptionUnitAndAlarmSetting) {
    window->ShowSampleValues();
    FlexGrid* g = window->Grid();
    // The closing line about the threshold appears only for a point in alarm. Point 4 further down
    // ends at its setting, OFF.
    EXPECT_EQ(g->CellToolTip(1, 1),
              QStringLiteral("描述：梁中\n单位：MPa\n报警设置：上限报警，阈值100\n"
                             "测量值超过报警阈值"));
    EXPECT_EQ(
        g->CellToolTip(1, 2),
        QStringLiteral("描述：翼缘\n单位：MPa\n报警设置：下限报警，阈值-50\n测量值低于报警阈值"));
    EXPECT_TRUE(g->CellToolTip(1, 4).endsWith(QStringLiteral("\n单位：MPa\n报警设置：OFF")));
    // Rows below the boxes show nothing and explain nothing.
    EXPECT_TRUE(g->CellToolTip(2, 1).isEmpty());
}

TEST_F(GridAlarms, TheMeasuredValueCaptionShowsTheUnitAllShownPointsShare) {
    window->ChooseDisplayMode(3);
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：测量值(MPa)"));
    window->ChooseDisplayMode(0);
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：应变值"));
    // A point beyond the box's last point does not count.
    ctx.BoxTable[0].LastPoint = 8;
    ctx.BoxTable[0].Unit[9].setText(QStringLiteral("με"));
    window->ChooseDisplayMode(3);
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：测量值(MPa)"));
    ctx.BoxTable[0].Unit[3].setText(QStringLiteral("με"));
    // The unit was changed directly in the table, so the caption has to be built again before it
    // can follow.
    window->RelayOut();
    EXPECT_EQ(window->ContentsText(), QStringLiteral("显示：测量值"));
}

TEST_F(GridAlarms, ARosetteRowIsMarkedWhenOneOfItsGaugesIsInAlarm) {
    BoxParams& box = ctx.BoxTable[0];
    // Gauges are given as point numbers counted from 1. Point 1 is over its limit and point 2
    // under its own, so the first group turns red, the second, with points 4, 5 and 6, stays
    // plain, and the third turns yellow. In the first group the alarm sits on the second gauge, so
    // looking at the first gauge alone would miss it.
    const struct {
        int type;
        std::array<int16_t, 3> points;
    } groups[] = {{2, {4, 1, 5}}, {2, {4, 5, 6}}, {2, {2, 4, 5}}};
    for (size_t k = 0; k < std::size(groups); ++k) {
        box.RosetteType[k] = static_cast<int16_t>(groups[k].type);
        box.RosettePoint1[k] = groups[k].points[0];
        box.RosettePoint2[k] = groups[k].points[1];
        box.RosettePoint3[k] = groups[k].points[2];
    }
    window->ChooseDisplayMode(2);
    window->ShowSampleValues();
    FlexGrid* g = window->Grid();
    // The whole row is marked, not just one cell, since its values are computed from the gauges
    // together.
    for (int col = 1; col < 8; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(g->CellTextColour(1, col), QColor(255, 0, 0));
        EXPECT_FALSE(g->CellTextColour(2, col).isValid());
        EXPECT_FALSE(g->CellBackColour(2, col).isValid());
        EXPECT_EQ(g->CellBackColour(3, col), QColor(255, 255, 0));
    }
    EXPECT_EQ(AlarmPanel(), QStringLiteral("报警测点：2"));

    // Index 1 is the second group, shown in row 2. Its result must be valid before the tool tip
    // can be expected to list computed values.
    const FullRosetteResult full = ComputeFullRosette(box, ctx.SampleBlocks[0], 1);
    ASSERT_TRUE(full.Result.Valid);
    const QString tip = g->CellToolTip(2, 3);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("1-2 三片直角\nMises等效应力：")))
        << tip.toStdString();
    for (const char* line : {"Mises等效应力：", "带符号等效应力：", "主应变方向φ：",
                             "应变莫尔圆圆心：", "应变莫尔圆半径："})
        EXPECT_TRUE(tip.contains(QString::fromUtf8(line))) << line;
    // The heading cell of the row gives the same explanation as its value cells.
    EXPECT_EQ(g->CellToolTip(2, 0), tip);
}

TEST_F(GridAlarms, BalanceStatesTakeThePlaceOfThePassAndItsAlarms) {
    // Puts the alarm colours on the grid first, so that there is something for the balance states
    // to clear.
    window->ShowSampleValues();
    window->ShowBalanceStates({QStringList(10, QStringLiteral("OK"))});
    EXPECT_FALSE(window->Grid()->CellTextColour(1, 1).isValid());
    EXPECT_FALSE(window->Grid()->CellBackColour(1, 2).isValid());
    // Empty, not a count of 0: that would claim a pass without alarms, while no pass is on show.
    EXPECT_TRUE(AlarmPanel().isEmpty());
}

}  // namespace
}  // namespace zt::test
