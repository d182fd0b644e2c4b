// The curve window as the operator and the main window use it, on a real test file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>
#include <vector>

#include "compute/alarm.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/ini_format.h"
#include "model/settings_store.h"
#include "model/test_file.h"
#include "sim/recording_panel.h"
#include "ui/common/colour_value.h"
#include "ui/curves/curve_buffer.h"
#include "ui/curves/curve_drawing.h"
#include "ui/curves/curves_entry.h"
#include "ui/curves/pic_draw.h"

namespace zt {
namespace {

// Gives the whole list in order, so one comparison covers entries, order and count.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Both ends are included and count from 1: PointItems(3, 3, 5) gives 3-3, 3-4 and 3-5.
QStringList PointItems(int box, int from, int to) {
    QStringList items;
    for (int p = from; p <= to; ++p)
        items << QStringLiteral("%1-%2").arg(box).arg(p);
    return items;
}

// Holds a curve window on a context with a real file in a temporary directory. The tests call Open
// themselves, so that boxes, limits and passes can be prepared first; they then work the widgets
// by object name and read back texts, buffer and picture. The panel records messages instead of
// showing them.
class CurveWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ctx.TestFileName = dir.filePath(QStringLiteral("curves.TST"));
        UseBoxes({0});
    }

    // Boxes (0-based) found working, every point balanced, and a fresh test file.
    void UseBoxes(std::initializer_list<int> boxes) {
        SetDefaultParams(ctx.BoxTable);
        // SetUp has already run this for box 1, so the mask is cleared to drop the boxes of an
        // earlier call.
        ctx.BoxMask = 0;
        for (const int b : boxes) {
            BoxParams& box = ctx.BoxTable[static_cast<size_t>(b)];
            box.Status = 1;
            box.BoxNo = static_cast<int16_t>(b);
            // Zero means balanced; a point with a nonzero entry is left out of the channel lists.
            box.Unbalanced.fill(0);
            ctx.BoxMask |= 1u << b;
        }
        ctx.WorkingBoxCount = BuildWorkingList(ctx);
        // The count goes back to 0 together with the new header, so the next pass stored is sample
        // 1.
        ctx.SampleCount = 0;
        ASSERT_TRUE(ctx.WriteHeader(ctx).status);
    }

    // One pass of box 1: point 1 reads p1, point 2 reads p2; stored as the sampling does.
    void StorePass(float p1, float p2 = 0) {
        // Leaves the pass in the context's blocks after storing it, which is the state the window
        // finds when AppendCurvePoint is called.
        ctx.SampleBlocks[0].Readings[0] = p1;
        ctx.SampleBlocks[0].Readings[1] = p2;
        ASSERT_EQ(ctx.AppendPass(ctx, ctx.SampleBlocks).status, AppendStatus::Ok);
    }

    template <typename T>
    T* Child(const char* name) {
        // The search needs both the object name and the widget type to match; the name in the
        // failure message tells which widget was not found.
        T* w = graph.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) { return Child<QLineEdit>(name)->text(); }
    // The temporary byte array lives until the end of the full expression, so the name is still
    // valid inside Child.
    QString Readout(int c) {
        return Child<QLabel>(QStringLiteral("LblCurValue_%1").arg(c).toLatin1().constData())
            ->text();
    }
    void Click(const char* name) { Child<QAbstractButton>(name)->click(); }
    void Choose(const char* list, const QString& item) {
        QComboBox* box = Child<QComboBox>(list);
        const int i = box->findText(item);
        // findText gives -1 for a missing entry, and setting that index would silently clear the
        // selection.
        ASSERT_GE(i, 0) << item.toStdString();
        box->setCurrentIndex(i);
    }

    // The number of pixels of a colour along the pixel row (across) or column (upright)
    // through a point in user coordinates; the most of it and its two neighbours, as a
    // line between two pixels falls on either.
    int PixelsOnLine(const QColor& colour, bool upright, double x, double y) {
        const PicDraw* pic = Child<PicDraw>("PicDraw");
        // Map turns user coordinates into picture pixels. Only one coordinate places the line; the
        // loop replaces the other by the whole height or width.
        const QPoint at = pic->Map(x, y).toPoint();
        const QImage& image = pic->Picture();
        const int length = upright ? image.height() : image.width();
        int most = 0;
        for (int d = -1; d <= 1; ++d) {
            int n = 0;
            for (int i = 0; i < length; ++i) {
                const QPoint p = upright ? QPoint(at.x() + d, i) : QPoint(i, at.y() + d);
                // A neighbouring row or column may lie outside the picture, so each pixel is
                // checked before it is read.
                n += image.valid(p) && image.pixelColor(p) == colour;
            }
            // The maximum and not the sum, so a line two pixels wide is not counted twice.
            most = std::max(most, n);
        }
        return most;
    }

    QTemporaryDir dir;
    AppContext ctx;
    SettingsStore settings{dir.filePath(QStringLiteral("settings.ini"))};
    RecordingPanel panel;
    FrmGraph graph{ctx, settings, panel};
};

// No pass is stored yet, so everything seen here comes from the opening itself: lists, preset
// channel, default options and the axis texts of 20000.
TEST_F(CurveWindow, OpeningOffersBalancedPointsAndPresetsCurveOne) {
    graph.Open();
    EXPECT_TRUE(graph.IsOpen());
    EXPECT_TRUE(graph.isVisible());
    EXPECT_TRUE(ctx.CurveShown);
    EXPECT_EQ(graph.windowTitle(), QStringLiteral("曲线显示"));
    EXPECT_TRUE(graph.windowFlags() & Qt::WindowStaysOnTopHint);

    const QStringList expected = QStringList{QStringLiteral("无")} + PointItems(1, 1, 10);
    for (int c = 0; c < kCurveCount; ++c) {
        for (const char* list : {"CmbCh1_%1", "CmbCh2_%1"}) {
            const QByteArray name = QString::fromLatin1(list).arg(c).toLatin1();
            EXPECT_EQ(Items(Child<QComboBox>(name.constData())), expected) << name.constData();
        }
        const QByteArray check = QStringLiteral("ChkCurve_%1").arg(c).toLatin1();
        EXPECT_EQ(Child<QCheckBox>(check.constData())->isChecked(), c == 0) << c;
        // Before the first drawing the readout is only the label and a space; a drawn curve
        // changes it to the label, a colon and the value.
        EXPECT_EQ(Readout(c), QStringLiteral("当前值 "));
    }
    EXPECT_EQ(Child<QComboBox>("CmbCh1_0")->currentText(), QStringLiteral("1-1"));

    EXPECT_TRUE(Child<QRadioButton>("OptCurveType_0")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("OptAxis_0")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("OptAxis1_0")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("ChkDrawGrid")->isChecked());
    // The axis entries and the step button are usable only with custom axes, and the window opens
    // with automatic ones.
    EXPECT_FALSE(Child<QGroupBox>("FrameAxisSet")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("StepDefault")->isEnabled());
    EXPECT_EQ(Text("txtXMax"), QStringLiteral("20000"));
    EXPECT_EQ(Text("txtYMax"), QStringLiteral("20000"));
    EXPECT_TRUE(Child<QGroupBox>("FrameGrup_0")->isVisible());
    EXPECT_FALSE(Child<QGroupBox>("FrameGrup_1")->isVisible());
}

TEST_F(CurveWindow, ChannelListsHoldOnlyBalancedPointsOfWorkingBoxes) {
    const QString none = QStringLiteral("无");
    {
        SCOPED_TRACE("box 1 with point 3 not balanced, box 3 with points 3 to 5");
        UseBoxes({0, 2});
        ctx.BoxTable[0].Unbalanced[2] = 1;
        // First and last point count from 0, so 2 to 4 appear in the list as 3-3 to 3-5; in the
        // same way Unbalanced[2] is point 1-3.
        ctx.BoxTable[2].FirstPoint = 2;
        ctx.BoxTable[2].LastPoint = 4;
        graph.Open();
        const QStringList expected =
            QStringList{none} + PointItems(1, 1, 2) + PointItems(1, 4, 10) + PointItems(3, 3, 5);
        EXPECT_EQ(Items(Child<QComboBox>("CmbCh1_0")), expected);
        EXPECT_EQ(Items(Child<QComboBox>("CmbCh2_3")), expected);
        // Closed so that the next block's Open fills the lists again from the changed table.
        graph.close();
    }
    {
        SCOPED_TRACE("no balanced point: only none, no curve preset");
        UseBoxes({0});
        ctx.BoxTable[0].Unbalanced.fill(1);
        graph.Open();
        EXPECT_EQ(Items(Child<QComboBox>("CmbCh1_0")), QStringList{none});
        // Curve 1 is switched on at opening only when there is a point to give it.
        EXPECT_FALSE(Child<QCheckBox>("ChkCurve_0")->isChecked());
        StorePass(5);
        graph.Draw();  // nothing to draw, nothing to fail
        EXPECT_EQ(Readout(0), QStringLiteral("当前值 "));
    }
}

// The Y list needs two conditions at once, X-Y mode and a ticked curve. The steps change one of
// them at a time and look at a ticked and an unticked curve after each.
TEST_F(CurveWindow, YChannelIsOfferedInXYModeOnlyForTickedCurves) {
    graph.Open();
    for (int c = 0; c < kCurveCount; ++c) {
        const QByteArray y = QStringLiteral("CmbCh2_%1").arg(c).toLatin1();
        const QByteArray label = QStringLiteral("LblChY_%1").arg(c).toLatin1();
        EXPECT_FALSE(Child<QComboBox>(y.constData())->isEnabled()) << c;
        EXPECT_FALSE(Child<QLabel>(label.constData())->isEnabled()) << c;
    }
    EXPECT_TRUE(Child<QComboBox>("CmbCh1_0")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>("CmbCh1_1")->isEnabled());

    Click("OptCurveType_1");
    EXPECT_TRUE(Child<QComboBox>("CmbCh2_0")->isEnabled());
    EXPECT_TRUE(Child<QLabel>("LblChY_0")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>("CmbCh2_1")->isEnabled());
    Click("ChkCurve_1");
    EXPECT_TRUE(Child<QComboBox>("CmbCh2_1")->isEnabled());
    EXPECT_TRUE(Child<QLabel>("LblCurValue_1")->isEnabled());
    // The second click takes the tick away, and the curve's X list and colour label go grey with
    // it.
    Click("ChkCurve_1");
    EXPECT_FALSE(Child<QComboBox>("CmbCh1_1")->isEnabled());
    EXPECT_FALSE(Child<QLabel>("LblColor_1")->isEnabled());

    // Curve 1 is still ticked; the return to X-T alone disables its Y list.
    Click("OptCurveType_0");
    EXPECT_FALSE(Child<QComboBox>("CmbCh2_0")->isEnabled());
}

TEST_F(CurveWindow, DrawingThreeSamplesPlotsThemAgainstTheirIndex) {
    for (const float y : {10.0f, -20.0f, 12.5f})
        StorePass(y);
    graph.Open();
    Click("cmdOK");

    const CurveBuffer* buffer = graph.Buffer();
    ASSERT_NE(buffer, nullptr);
    const float ys[] = {10, -20, 12.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(buffer->X(0)[static_cast<size_t>(k)], k);
        EXPECT_EQ(buffer->Y(0)[static_cast<size_t>(k)], ys[k]);
    }
    // The readout shows the last sample, not the largest.
    EXPECT_EQ(Readout(0), QStringLiteral("当前值：12.5"));
    EXPECT_EQ(Readout(1), QStringLiteral("当前值 "));  // curve 2 is off
    // Three samples raise X to 10, and the larger magnitude, 20, gives Y. In layout 1 the steps
    // are 10/10 = 1 and 20/5 = 4. The window writes these automatic values into the entry boxes.
    EXPECT_TRUE(Child<QRadioButton>("OptAxis1_1")->isChecked());
    EXPECT_EQ(Text("txtXMax"), QStringLiteral("10"));
    EXPECT_EQ(Text("txtYMax"), QStringLiteral("20"));
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("1"));
    EXPECT_EQ(Text("txtYStep"), QStringLiteral("4"));

    // Curve 1 is black where its points map (between the dotted grid lines).
    const PicDraw* pic = Child<PicDraw>("PicDraw");
    // The middle of the segment from (1, -20) to (2, 12.5), which is (1.5, -3.75). No sample lies
    // there, so black shows that the points are joined. The 3 by 3 neighbourhood allows for
    // rounding to pixels.
    const QPointF mid = pic->Map(1.5, (-20 + 12.5) / 2.0);
    bool black = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            black =
                black || pic->Picture().pixelColor(static_cast<int>(mid.x()) + dx,
                                                   static_cast<int>(mid.y()) + dy) == CurveColor(0);
    EXPECT_TRUE(black);
}

TEST_F(CurveWindow, EnterDrawsAsTheDefaultButton) {
    StorePass(4);
    graph.Open();
    EXPECT_TRUE(Child<QPushButton>("cmdOK")->isDefault());
    // The key press is sent to a focused entry box, and focus needs an active window.
    QApplication::setActiveWindow(&graph);
    QLineEdit* box = Child<QLineEdit>("txtXStep");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    // The value in the readout proves that a drawing took place; before one it holds no number.
    EXPECT_EQ(Readout(0), QStringLiteral("当前值：4"));
}

// The readings run from -120 to 350 in 36 equal steps. 37 samples raise X to 40 with a step of
// 40/10 = 4, and the larger magnitude 350 gives a Y step of 350/5 = 70.
TEST_F(CurveWindow, AutomaticAxesOfThirtySevenSamples) {
    for (int i = 0; i < 37; ++i)
        StorePass(-120.0f + 470.0f * static_cast<float>(i) / 36.0f);
    graph.Open();
    Click("cmdOK");
    EXPECT_EQ(Text("txtXMax"), QStringLiteral("40"));
    EXPECT_EQ(Text("txtYMax"), QStringLiteral("350"));
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("4"));
    EXPECT_EQ(Text("txtYStep"), QStringLiteral("70"));
    EXPECT_TRUE(Child<QRadioButton>("OptAxis1_1")->isChecked());
}

TEST_F(CurveWindow, CustomAxesAndTheirSteps) {
    StorePass(2, 0);
    StorePass(3, 0);
    graph.Open();
    Child<QTabBar>("TabStrip1")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QGroupBox>("FrameGrup_1")->isVisible());
    EXPECT_FALSE(Child<QGroupBox>("FrameGrup_0")->isVisible());
    Click("OptAxis_1");
    EXPECT_TRUE(Child<QGroupBox>("FrameAxisSet")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>("StepDefault")->isEnabled());

    // Layout 0 divides both maxima by 10, so 50 gives a Y step of 5; layout 1 would have given 10.
    Click("OptAxis1_0");
    Child<QLineEdit>("txtXMax")->setText(QStringLiteral("4"));
    Child<QLineEdit>("txtYMax")->setText(QStringLiteral("50"));
    Click("StepDefault");
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("0.4"));
    EXPECT_EQ(Text("txtYStep"), QStringLiteral("5"));
    Click("cmdOK");
    // Automatic axes would have made this 10 for two samples; custom ones keep the typed 4.
    EXPECT_EQ(Text("txtXMax"), QStringLiteral("4"));
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("0.4"));
    EXPECT_TRUE(Child<QRadioButton>("OptAxis1_0")->isChecked());  // custom keeps the layout

    // A step typed as 0 is replaced by the default step, and shown.
    Child<QLineEdit>("txtXMax")->setText(QStringLiteral("100"));
    Child<QLineEdit>("txtXStep")->setText(QStringLiteral("0"));
    Click("cmdOK");
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("10"));

    // Without a maximum there are no axes: the four boxes empty, the curves still drawn.
    Child<QLineEdit>("txtYMax")->clear();
    Click("cmdOK");
    for (const char* box : {"txtXMax", "txtYMax", "txtXStep", "txtYStep"})
        EXPECT_TRUE(Text(box).isEmpty()) << box;
    EXPECT_EQ(Readout(0), QStringLiteral("当前值：3"));

    // The default steps leave the step boxes alone while a maximum is 0.
    Child<QLineEdit>("txtXStep")->setText(QStringLiteral("7"));
    // The last drawing emptied both maxima, and an empty box counts as 0 here.
    Click("StepDefault");
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("7"));
}

TEST_F(CurveWindow, AnAxisBoxThatHoldsNoNumberIsNamedWithItsRange) {
    StorePass(2);
    graph.Open();
    Click("OptAxis_1");
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } cases[] = {
        {"txtXMax", "abc", "X轴最大值输入非法，合理设置为0至32767之间的数值!"},
        {"txtYMax", "12x", "Y轴最大值输入非法，合理设置为0至32767之间的数值!"},
        {"txtXStep", "1,5", "X轴坐标间距输入非法，合理设置为0至32767之间的数值!"},
        {"txtYStep", "五", "Y轴坐标间距输入非法，合理设置为0至32767之间的数值!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // The other boxes get a valid number each time, so exactly one message can appear, and it
        // must name the box under test.
        const QStringList boxes = {"txtXMax", "txtYMax", "txtXStep", "txtYStep"};
        for (const QString& name : boxes)
            Child<QLineEdit>(name.toLatin1().constData())->setText(QStringLiteral("10"));
        // A number followed by a letter, a comma as decimal sign and a Chinese numeral are all
        // refused, not read up to the first odd character.
        Child<QLineEdit>(c.box)->setText(QString::fromUtf8(c.text));
        panel.messages.clear();
        Click("cmdOK");
        ASSERT_EQ(panel.MessageTexts(), QStringList{QString::fromUtf8(c.message)});
        // Nothing drawn, nothing emptied: the entry stays for the operator to correct.
        EXPECT_EQ(Text(c.box), QString::fromUtf8(c.text));
        EXPECT_EQ(Readout(0), QStringLiteral("当前值 "));
    }
    // The default steps read the two maxima and say so too.
    Child<QLineEdit>("txtXMax")->setText(QStringLiteral("4"));
    Child<QLineEdit>("txtYMax")->setText(QStringLiteral("x"));
    Child<QLineEdit>("txtXStep")->setText(QStringLiteral("7"));
    panel.messages.clear();
    Click("StepDefault");
    EXPECT_EQ(panel.MessageTexts(),
              QStringList{QStringLiteral("Y轴最大值输入非法，合理设置为0至32767之间的数值!")});
    // With Y refused, the X step stays too, although 4 alone would have given 0.4: the two steps
    // are set together or not at all.
    EXPECT_EQ(Text("txtXStep"), QStringLiteral("7"));
}

// Point 1 watches an upper limit: its X-T curve shows it as a dashed line across, in the
// upper alarm colour; in X-Y point 1 is the X channel and its limit stands upright.
TEST_F(CurveWindow, TheLimitOfADrawnPointIsADashedLineInTheAlarmColour) {
    // Red and blue are both full. The stored curve colours fill one byte at most, so no curve can
    // be taken for the limit line.
    const QColor high(255, 0, 255);
    settings.SetAlertUpColor(ValueOfColor(high));
    BoxParams& box = ctx.BoxTable[0];
    box.AlarmMode[0] = kAlarmAbove;
    box.AlarmLimit[0] = 60;
    // The drawn line stands at a reading, while the box stores a limit, so the expected position
    // comes from the same conversion.
    const std::optional<AlarmLimitLine> limit = AlarmLimitReading(box, 0);
    ASSERT_TRUE(limit.has_value());
    StorePass(10, 100);
    // Twice the limit puts the limit line well inside the Y range in X-T and inside the X range in
    // X-Y. Point 2 runs from 100 to -100 to give the X-Y picture its height.
    StorePass(2 * limit->reading, -100);
    graph.Open();
    Click("cmdOK");
    const int across = PixelsOnLine(high, false, 0, limit->reading);
    // More than a quarter of the width rules out stray pixels, and less than nine tenths shows
    // that there are gaps.
    EXPECT_GT(across, PicDraw::kWidth / 4);
    EXPECT_LT(across, PicDraw::kWidth * 9 / 10);  // dashed, not solid

    Click("OptCurveType_1");
    Choose("CmbCh2_0", QStringLiteral("1-2"));
    Click("cmdOK");
    EXPECT_GT(PixelsOnLine(high, true, limit->reading, 0), PicDraw::kHeight / 4);
    // Point 2 watches nothing: a row meets the upright line only.
    EXPECT_LE(PixelsOnLine(high, false, 0, 50), 1);

    // box refers to the context's table, so drawing again must take the alarm mode as it is now
    // and not as it was at opening.
    box.AlarmMode[0] = 0;
    Click("cmdOK");
    EXPECT_EQ(PixelsOnLine(high, true, limit->reading, 0), 0);
}

TEST_F(CurveWindow, XYCurveNeedsBothChannels) {
    StorePass(100, -40);
    StorePass(300, 80);
    graph.Open();
    Click("OptCurveType_1");
    Click("cmdOK");
    // Fetched once and used again after the second drawing, so the test also relies on a redraw
    // filling the same buffer.
    const CurveBuffer* buffer = graph.Buffer();
    for (size_t k = 0; k < 2; ++k) {
        // The X channel is set, but without a Y channel no point is stored, not even its X half.
        EXPECT_EQ(buffer->X(0)[k], 0) << k;
        EXPECT_EQ(buffer->Y(0)[k], 0) << k;
    }

    Choose("CmbCh2_0", QStringLiteral("1-2"));
    Click("cmdOK");
    EXPECT_EQ(buffer->X(0)[1], 300);
    EXPECT_EQ(buffer->Y(0)[1], 80);
    // An X-Y readout shows both coordinates of the last sample.
    EXPECT_EQ(Readout(0), QStringLiteral("当前值：300,80"));
    EXPECT_TRUE(Child<QRadioButton>("OptAxis1_2")->isChecked());
}

TEST_F(CurveWindow, AppendCurvePointAddsThePassJustStored) {
    graph.AppendCurvePoint();  // closed: nothing to add to
    EXPECT_EQ(graph.Buffer(), nullptr);

    StorePass(1);
    StorePass(2);
    // Opening makes the buffer but does not load the passes already in the file.
    graph.Open();
    StorePass(77);
    graph.AppendCurvePoint();
    // The third sample goes to index 2, behind the two places left empty for the earlier ones.
    EXPECT_EQ(graph.Buffer()->X(0)[2], 2);
    EXPECT_EQ(graph.Buffer()->Y(0)[2], 77);
    EXPECT_EQ(graph.Buffer()->Y(0)[0], 0);  // earlier points come with the next rebuild
    StorePass(kOverflowMark);
    graph.AppendCurvePoint();
    // An overflowed pass takes its place in the curve as 0, so the samples after it keep their
    // index.
    EXPECT_EQ(graph.Buffer()->Y(0)[3], 0);
}

TEST_F(CurveWindow, RebuildingReadsTheFileAndKeepsTheSampleOnShow) {
    StorePass(11, 21);
    StorePass(12, 22);
    StorePass(13, 23);
    int first = 1;
    // Loads sample 1 into the context, as when the operator looks at an old sample while the
    // curves are drawn.
    ASSERT_EQ(ReadSample(ctx, ctx.TestFileName, first), SampleReadStatus::Ok);
    const SampleBlockArray shown = ctx.SampleBlocks;

    graph.Open();
    Choose("CmbCh1_0", QStringLiteral("1-2"));
    // Rebuilding has to read all three passes for the new channel: point 1-2 gives 21, 22 and 23,
    // where the preset 1-1 would give 11, 12 and 13.
    Click("cmdOK");
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(graph.Buffer()->Y(0)[k], 21.0f + static_cast<float>(k)) << k;
    // The blocks still hold sample 1, so the rebuild did not leave the last pass it read on show.
    EXPECT_EQ(ctx.SampleBlocks, shown);
}

TEST_F(CurveWindow, ClosingReleasesTheWindowByEveryRoad) {
    const struct {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*close)(FrmGraph&);
    } roads[] = {
        {"close button", [](FrmGraph& g) { g.findChild<QPushButton*>("Command1")->click(); }},
        {"close box", [](FrmGraph& g) { g.close(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        graph.Open();
        // Moved away from the default, so that the check after the next opening can show the
        // reset.
        Click("OptCurveType_1");
        // Made anew on each round, so it counts only the signals of this closing.
        QSignalSpy closed(&graph, &FrmGraph::Closed);
        road.close(graph);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(ctx.CurveShown);
        EXPECT_FALSE(graph.IsOpen());
        EXPECT_FALSE(graph.isVisible());
        EXPECT_EQ(graph.Buffer(), nullptr);
        // Closing a window that is already closed must not emit the signal again.
        graph.close();
        EXPECT_EQ(closed.count(), 1);  // only once

        // The next opening starts afresh.
        graph.Open();
        EXPECT_TRUE(ctx.CurveShown);
        EXPECT_TRUE(Child<QRadioButton>("OptCurveType_0")->isChecked());
        // The next round has to start from a closed window.
        graph.close();
    }
}

TEST_F(CurveWindow, ColourSwatchWritesTheFourColours) {
    // Redirects the user settings into the temporary directory. It has to come before the click,
    // as the path does not affect QSettings objects that already exist.
    QSettings::setPath(PlainIniFormat(), QSettings::UserScope, dir.path());
    graph.Open();
    QTest::mouseClick(Child<QLabel>("LblColor_0"), Qt::LeftButton);
    const QString ini = dir.filePath(QStringLiteral("zt4610/ZT4610应变测量系统.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ini.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Print Set]")));
    // One click on one swatch writes all four keys. The values are 0, 0xFF, 0xFF00 and 0xFF0000 in
    // decimal.
    for (const char* key :
         {"CurveColor0=0", "CurveColor1=255", "CurveColor2=65280", "CurveColor3=16711680"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(key))) << key;
}

TEST_F(CurveWindow, CopyPutsThePictureOnTheClipboard) {
    StorePass(5);
    StorePass(9);
    graph.Open();
    Click("cmdOK");
    // Old text is put there first, so that its absence afterwards shows the picture replaced the
    // whole clipboard content.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    Click("CmdCopy");
    const QImage copied = QGuiApplication::clipboard()->image();
    const QImage& picture = Child<PicDraw>("PicDraw")->Picture();
    // The clipboard may hand the image back in another pixel format, and images of different
    // formats do not compare equal.
    EXPECT_EQ(copied.convertToFormat(picture.format()), picture);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(CurveWindow, PrintingWithoutAPrinterWritesTheChosenPdf) {
    // With a printer present the PDF road is not the one taken, so there would be nothing to
    // check.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
    StorePass(5);
    graph.Open();
    Click("cmdOK");
    const QString pdf = dir.filePath(QStringLiteral("curves.pdf"));
    int asked = 0;
    // Stands in for the file dialog: the first call returns an empty name, which means cancelled,
    // and the second the real path.
    graph.SetPdfNameChooser([&] {
        ++asked;
        return asked == 1 ? QString() : pdf;
    });
    Click("cmdPrint");  // the operator cancelled the file choice
    EXPECT_FALSE(QFile::exists(pdf));
    Click("cmdPrint");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters, so an empty or foreign file fails here.
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

}  // namespace
}  // namespace zt
