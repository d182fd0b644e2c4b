// The controls of the parameter dialog, placed as the dialog was drawn (twips).

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "cell_editing.h"
#include "dialog_style.h"
#include "frmch_set.h"
#include "key_filter.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

// The three pages share this rectangle and lie on one another; ArrangeFor() shows one at a time.
// They end at 360 + 3075 = 3435 twips, so the decimal group, placed from 3375, overlaps their
// lower edge and stays on top because it is made later.
inline constexpr int kPageLeft = 135;
inline constexpr int kPageTop = 360;
inline constexpr int kPageWidth = 8610;
inline constexpr int kPageHeight = 3075;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                   TwipsToPixels(height));
}

QFrame* Borderless(QWidget* parent, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

void FrmchSet::BuildTabStrip() {
    // Siblings made later are stacked above earlier ones, so the body frame comes first; otherwise
    // it would cover the strip and the pages.
    tabBody_ = new QFrame(this);
    tabBody_->setFrameShape(QFrame::StyledPanel);
    Place(tabBody_, 45, kPageTop - 15, 8790, 4245 - kPageTop + 15);
    tabStrip_ = new QTabBar(this);
    tabStrip_->setObjectName(QStringLiteral("TabStrip1"));
    tabStrip_->setDrawBase(false);
    tabStrip_->setExpanding(false);
    // SelectTab() relies on this order, as setupTab less 1 is the tab's index, while ArrangeFor()
    // relies on the keys. QT_TR_NOOP only marks a caption for translation; tr() in the loop looks
    // it up.
    const struct {
        const char* caption;
        const char* key;
    } tabs[] = {{QT_TR_NOOP("机箱特性"), "WorkChanel"},
                {QT_TR_NOOP("电桥与试件"), "TestExtend"},
                {QT_TR_NOOP("测点特性"), "ChanelParam"}};
    for (const auto& tab : tabs) {
        const int index = tabStrip_->addTab(tr(tab.caption));
        tabStrip_->setTabData(index, QString::fromLatin1(tab.key));
    }
    // The strip reaches from 45 to 375 twips, 30 below the body's top edge at 345, so the tabs
    // meet the frame without a gap.
    tabStrip_->move(TwipsToPixels(45), TwipsToPixels(45));
    tabStrip_->setFixedHeight(TwipsToPixels(kPageTop - 30));
}

void FrmchSet::BuildPages() {
    for (int i = 0; i < 3; ++i) {
        pages_[static_cast<size_t>(i)] =
            Borderless(this, QStringLiteral("FrameSet(%1)").arg(i + 1));
        Place(pages_[static_cast<size_t>(i)], kPageLeft, kPageTop, kPageWidth, kPageHeight);
    }
    // The pages hold box, channel and bridge in this order, and ArrangeFor() maps its keys to the
    // same indexes. Swapping two of them here would show the wrong grid under a tab.
    boxTab_ = new CellEditing(BoxGridSpec(), ctx_, panel_, pages_[0]);
    channelTab_ = new CellEditing(ChannelGridSpec(), ctx_, panel_, pages_[1]);
    bridgeTab_ = new CellEditing(BridgeGridSpec(), ctx_, panel_, pages_[2]);
}

void FrmchSet::BuildDotGroup() {
    dotGroup_ = Borderless(this, QStringLiteral("DotFrame"));
    Place(dotGroup_, 180, 3375, 4650, 735);
    Place(Label(dotGroup_, QStringLiteral("Label3"), tr("测试结果小数点后有效位数：")), 60, 210,
          3300, 315);
    // This starting "0" stays when the stored format has no decimal places, because Load() then
    // leaves the field alone.
    textDot_ = new QLineEdit(QStringLiteral("0"), dotGroup_);
    textDot_->setObjectName(QStringLiteral("TextDot"));
    textDot_->setAlignment(Qt::AlignCenter);
    Place(textDot_, 3420, 180, 465, 315);
    // The handler passed here does nothing; the upper limit of the number is checked in Apply().
    KeyFilter::Install(textDot_, KeySet::Digits, [] {});
}

void FrmchSet::BuildAlertGroup() {
    alertGroup_ = Borderless(this, QStringLiteral("AlertFrame"));
    Place(alertGroup_, 5310, 3420, 2580, 735);
    Place(Label(alertGroup_, QStringLiteral("Label1"), tr("上限报警色")), 60, 60, 1200, 285);
    Place(Label(alertGroup_, QStringLiteral("Label2"), tr("下限报警色")), 60, 420, 1200, 285);
    upAlert_ = new ColorSwatch(alertGroup_);
    upAlert_->setObjectName(QStringLiteral("UpAlertColor"));
    Place(upAlert_, 1380, 75, 510, 240);
    downAlert_ = new ColorSwatch(alertGroup_);
    downAlert_->setObjectName(QStringLiteral("DownAlertColor"));
    Place(downAlert_, 1380, 435, 510, 240);
}

// The group is drawn 4650 twips wide; its options get the room their captions need, up
// to the alarm-colour group beside it.
void FrmchSet::BuildWorkGroup() {
    workGroup_ = Borderless(this, QStringLiteral("WorkFrame"));
    Place(workGroup_, 135, 3465, 5100, 645);
    Place(Label(workGroup_, QStringLiteral("WorkLabel"), tr("工作机号选择")), 45, 165, 1260, 315);
    workCombo_ = new QComboBox(workGroup_);
    workCombo_->setObjectName(QStringLiteral("WorkCombo"));
    Place(workCombo_, 1320, 120, 1380, 375);
    // The index doubles as the GridMode value: Load() checks the option by it and Connect() passes
    // it to ModeSwitch(). Radio buttons with the same parent exclude each other, so one mode is
    // chosen at a time.
    const char* captions[] = {QT_TR_NOOP("紧缩模式"), QT_TR_NOOP("展开模式")};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(tr(captions[i]), workGroup_);
        option->setObjectName(QStringLiteral("CDOption(%1)").arg(i));
        // Option 1 stands at 2790 + 1155 = 3945 and ends at 5085, just inside the group's 5100; a
        // width of 4650 would cut it off.
        Place(option, 2790 + i * 1155, 150, 1140, 345);
        cdOption_[static_cast<size_t>(i)] = option;
    }
}

void FrmchSet::BuildButtons() {
    // An entry holds the address of the member it fills, so the loop leaves the three button
    // pointers set for Connect().
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{&comOk_, "ComOk", QT_TR_NOOP("确定[&O]"), 3780},
                   {&comAply_, "ComAply", QT_TR_NOOP("应用[&A]"), 5355},
                   {&comCel_, "ComCel", QT_TR_NOOP("取消[&C]"), 6885}};
    for (const auto& b : buttons) {
        *b.button = DialogButton(this, b.name, tr(b.caption));
        Place(*b.button, b.left, 4410, 1335, 375);
    }
}

void FrmchSet::Connect() {
    connect(tabStrip_, &QTabBar::currentChanged, this,
            [this](int index) { ArrangeFor(tabStrip_->tabData(index).toString()); });
    // Qt emits neither clicked() nor the combo box's activated() for changes made from code, so
    // what Load() sets does not rebuild the grids through these connections.
    for (int i = 0; i < 2; ++i)
        connect(cdOption_[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { ModeSwitch(i); });
    connect(workCombo_, &QComboBox::activated, this, [this] { Rebuild(); });
    // The button is the context object, so the connection ends with it and the lambda cannot run
    // on a deleted button.
    connect(textDot_, &QLineEdit::textChanged, comAply_, [this] { comAply_->setEnabled(true); });
    for (CellEditing* tab : {boxTab_, channelTab_, bridgeTab_})
        connect(tab, &CellEditing::Edited, comAply_, [this] { comAply_->setEnabled(true); });
    connect(upAlert_, &ColorSwatch::Clicked, this, [this] { PickColour(upAlert_); });
    connect(downAlert_, &ColorSwatch::Clicked, this, [this] { PickColour(downAlert_); });
    connect(comOk_, &QPushButton::clicked, this, &FrmchSet::OnOk);
    // The result can be dropped: on a refusal Apply() has already told the operator, and the
    // dialog stays open either way.
    connect(comAply_, &QPushButton::clicked, this, [this] { (void)Apply(); });
    connect(comCel_, &QPushButton::clicked, this, &FrmchSet::OnCancel);
}

}  // namespace zt
