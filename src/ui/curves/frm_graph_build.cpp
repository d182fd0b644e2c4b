// The controls of the curve window and their arrangement: the drawing area on the left,
// the two tab pages of settings and the four buttons on the right.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>
#include <utility>

#include "frm_graph_private.h"
#include "pic_draw.h"

namespace zt {

namespace {

// Builds the object name of one control in an array: "ChkCurve" with 2 gives "ChkCurve_2".
QString Indexed(const char* name, int i) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
}

// Returns the widget with its own type, so a control can be created, named and assigned in one
// expression.
template <typename T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* AxisBox(QWidget* parent, const char* name) {
    auto* box = Named(new QLineEdit(parent), QString::fromLatin1(name));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// The macro only marks the captions for translation. The lookup happens in BuildControls and must
// use the same "FrmGraph" context. The order is that of the curve indices.
const char* const kCurveCaptions[kCurveCount] = {
    QT_TRANSLATE_NOOP("FrmGraph", " 曲线一"), QT_TRANSLATE_NOOP("FrmGraph", " 曲线二"),
    QT_TRANSLATE_NOOP("FrmGraph", " 曲线三"), QT_TRANSLATE_NOOP("FrmGraph", " 曲线四")};

}  // namespace

// Runs once, before Connect. Qt's parent ownership deletes the controls, so the member pointers
// are plain. Selections, axis values and label colours are not set here; ResetSettings supplies
// them at each opening.
void FrmGraphPrivate::BuildControls() {
    auto* top = new QHBoxLayout(&w);
    top->setContentsMargins(4, 4, 4, 4);
    PicDraw_ = new PicDraw(&w);
    top->addWidget(PicDraw_, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    side->setSpacing(4);
    top->addLayout(side);

    TabStrip1 = Named(new QTabBar(&w), QStringLiteral("TabStrip1"));
    TabStrip1->addTab(tr("曲线设置"));
    // TabClicked selects the page by this data, so a renamed key must be changed there too. The
    // visible caption can be translated freely.
    TabStrip1->setTabData(0, QStringLiteral("SetChannel"));
    TabStrip1->addTab(tr("坐标设置"));
    TabStrip1->setTabData(1, QStringLiteral("SetScale"));
    TabStrip1->setExpanding(true);
    side->addWidget(TabStrip1);

    // Both pages share one place; the tab shows one of them.
    auto* pages = new QGridLayout;
    // The stretch gives the pages the spare height and keeps the buttons below them at the bottom.
    side->addLayout(pages, 1);
    FrameGrup[0] = Named(new QGroupBox(&w), Indexed("FrameGrup", 0));
    FrameGrup[1] = Named(new QGroupBox(&w), Indexed("FrameGrup", 1));
    for (QGroupBox* page : FrameGrup) {
        // The window keeps its size whichever page shows.
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        // sizePolicy returns a copy, so the changed policy has to be set again to take effect.
        page->setSizePolicy(policy);
        pages->addWidget(page, 0, 0);
    }

    auto* channels = new QVBoxLayout(FrameGrup[0]);
    channels->setContentsMargins(4, 4, 4, 4);
    channels->setSpacing(2);
    auto* typeFrame =
        Named(new QGroupBox(tr("曲线类型"), FrameGrup[0]), QStringLiteral("FrameCurveType"));
    auto* typeRow = new QHBoxLayout(typeFrame);
    typeRow->setContentsMargins(6, 2, 6, 2);
    // Connect casts k to CurveTypeCode, so the order is fixed: index 0 is X-T and index 1 is X-Y.
    // The frame as parent also makes the two buttons a group of their own, because Qt makes radio
    // buttons exclusive among siblings.
    for (int k = 0; k < 2; ++k) {
        OptCurveType[k] = Named(
            new QRadioButton(k == 0 ? QStringLiteral("X-T") : QStringLiteral("X-Y"), typeFrame),
            Indexed("OptCurveType", k));
        typeRow->addWidget(OptCurveType[k]);
    }
    channels->addWidget(typeFrame);

    for (int c = 0; c < kCurveCount; ++c) {
        auto* group = Named(
            new QGroupBox(QCoreApplication::translate("FrmGraph", kCurveCaptions[c]), FrameGrup[0]),
            Indexed("FrameChannelGrup", c));
        FrameChannelGrup[c] = group;
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setVerticalSpacing(2);
        ChkCurve[c] = Named(new QCheckBox(tr("绘制"), group), Indexed("ChkCurve", c));
        LblColor[c] = Named(new QLabel(group), Indexed("LblColor", c));
        LblColor[c]->setFrameShape(QFrame::Box);
        LblColor[c]->setFixedSize(24, 14);
        // Without this the label would not paint its Window colour, which is how ResetSettings
        // shows the colour of the curve.
        LblColor[c]->setAutoFillBackground(true);
        LblColor[c]->setCursor(Qt::PointingHandCursor);
        // Clicks on the label arrive in eventFilter, which searches LblColor for the watched
        // object.
        LblColor[c]->installEventFilter(this);
        LblCurValue[c] = Named(new QLabel(tr("当前值 "), group), Indexed("LblCurValue", c));
        LblChX[c] = Named(new QLabel(tr("X通道："), group), Indexed("LblChX", c));
        LblChY[c] = Named(new QLabel(tr("Y通道："), group), Indexed("LblChY", c));
        CmbCh1[c] = Named(new QComboBox(group), Indexed("CmbCh1", c));
        CmbCh2[c] = Named(new QComboBox(group), Indexed("CmbCh2", c));
        // A long X-Y readout wraps rather than widening the window.
        LblCurValue[c]->setWordWrap(true);
        grid->addWidget(ChkCurve[c], 0, 0);
        grid->addWidget(LblCurValue[c], 0, 1, 1, 2);
        grid->addWidget(LblChX[c], 1, 0);
        grid->addWidget(CmbCh1[c], 1, 1);
        grid->addWidget(LblColor[c], 1, 2);
        grid->addWidget(LblChY[c], 2, 0);
        grid->addWidget(CmbCh2[c], 2, 1);
        // The middle column takes the spare width, so the channel lists grow while the captions
        // and the colour label keep their size.
        grid->setColumnStretch(1, 1);
        channels->addWidget(group);
    }
    channels->addStretch(1);

    auto* scale = new QVBoxLayout(FrameGrup[1]);
    scale->setContentsMargins(6, 6, 6, 6);
    ChkDrawGrid =
        Named(new QCheckBox(tr("绘制网格线"), FrameGrup[1]), QStringLiteral("ChkDrawGrid"));
    scale->addWidget(ChkDrawGrid);
    // These two are children of the page, not of a frame inside it, so choosing one does not
    // disturb the coordinate type buttons further down. Their indices are the AxisModeCode values.
    OptAxis[0] = Named(new QRadioButton(tr("自动坐标"), FrameGrup[1]), Indexed("OptAxis", 0));
    OptAxis[1] = Named(new QRadioButton(tr("自定义坐标"), FrameGrup[1]), Indexed("OptAxis", 1));
    scale->addWidget(OptAxis[0]);
    scale->addWidget(OptAxis[1]);

    // Holds the axis boxes, the step button and the coordinate type. Qt disables children together
    // with their parent, so SetOptAxisState can lock the whole set in automatic mode through this
    // one frame. Code can still fill the boxes while they are disabled, which GetAxisMaxValue
    // relies on.
    FrameAxisSet =
        Named(new QGroupBox(tr("坐标设置"), FrameGrup[1]), QStringLiteral("FrameAxisSet"));
    auto* set = new QVBoxLayout(FrameAxisSet);
    auto* boxes = new QFormLayout;
    txtXMax = AxisBox(FrameAxisSet, "txtXMax");
    txtYMax = AxisBox(FrameAxisSet, "txtYMax");
    txtXStep = AxisBox(FrameAxisSet, "txtXStep");
    txtYStep = AxisBox(FrameAxisSet, "txtYStep");
    // The caption is also the box's name, which a message about its entry gives.
    const std::pair<QLineEdit*, QString> rows[] = {{txtXMax, tr("X轴最大值")},
                                                   {txtYMax, tr("Y轴最大值")},
                                                   {txtXStep, tr("X轴坐标间距")},
                                                   {txtYStep, tr("Y轴坐标间距")}};
    for (const auto& [box, caption] : rows) {
        box->setAccessibleName(caption);
        boxes->addRow(caption, box);
    }
    set->addLayout(boxes);
    StepDefault =
        Named(new QPushButton(tr("缺省间距"), FrameAxisSet), QStringLiteral("StepDefault"));
    set->addWidget(StepDefault);
    auto* layoutFrame =
        Named(new QGroupBox(tr("坐标类型"), FrameAxisSet), QStringLiteral("FrameAxisType"));
    auto* layoutRows = new QVBoxLayout(layoutFrame);
    // The position in this list is the AxisLayout number: choosing "X+Y+Y-" stores 1. ChooseAxes
    // returns the same numbering, which GetAxisMaxValue uses to tick the matching button, so the
    // order must not change.
    const char* const layoutNames[] = {"X+Y+", "X+Y+Y-", "X+X-Y+Y-"};
    for (int k = 0; k < 3; ++k) {
        OptAxis1[k] = Named(new QRadioButton(QString::fromLatin1(layoutNames[k]), layoutFrame),
                            Indexed("OptAxis1", k));
        layoutRows->addWidget(OptAxis1[k]);
    }
    set->addWidget(layoutFrame);
    scale->addWidget(FrameAxisSet);
    scale->addStretch(1);

    auto* buttons = new QGridLayout;
    // The letter after & is the button's Alt shortcut. D, P, C and E must stay distinct among
    // these buttons, in translations as well.
    cmdOK = Named(new QPushButton(tr("绘图曲线(&D)"), &w), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdPrint = Named(new QPushButton(tr("打印图形(&P)"), &w), QStringLiteral("cmdPrint"));
    CmdCopy = Named(new QPushButton(tr("复制图形(&C)"), &w), QStringLiteral("CmdCopy"));
    Command1 = Named(new QPushButton(tr("关闭窗口(&E)"), &w), QStringLiteral("Command1"));
    buttons->addWidget(cmdOK, 0, 0);
    buttons->addWidget(cmdPrint, 0, 1);
    buttons->addWidget(CmdCopy, 1, 0);
    buttons->addWidget(Command1, 1, 1);
    side->addLayout(buttons);

    // The window is no dialog, so Enter reaches the default button through a shortcut.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), &w), &QShortcut::activated, cmdOK,
                &QPushButton::click);
}

}  // namespace zt
