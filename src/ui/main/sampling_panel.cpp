/*
 * Builds four group boxes in one column and turns their widgets into a SampleRequest when Values
 * is called. Operator actions leave as signals, while the save button and the stop button also
 * write AutoSave and StopRequest into the shared AppContext. Enabling works on two levels:
 * UpdateSampleFrames and SetTimedParametersEnabled switch whole frames, OnTimedToggled and
 * SetSamplingControls switch single widgets, and a widget is usable only when both it and its
 * frame are enabled. The builders must run before any other method, since the widget pointers are
 * null until then.
 */
#include "sampling_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/app_context.h"

namespace zt {
namespace {

// The numeric boxes hold digits only. A validator sees every way text gets in (keys,
// paste, drops, input-method commits), also in the line edit of an editable combo, whose
// keys reach it straight from the combo and pass no event filter on the way.
void AcceptDigitsOnly(QLineEdit* edit) {
    // The pattern also matches the empty text, so a box can be cleared while typing; readers of
    // these boxes must therefore cope with an empty string. Signs and decimal points are refused.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}

// Indexed("OptSample", 1) gives "OptSample(1)", the form of the object names of widgets kept in
// arrays.
QString Indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

}  // namespace

SamplingPanel::SamplingPanel(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("SamplingPanel"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    frames_[0] = BuildModeFrame();
    frames_[1] = BuildTimedFrame();
    frames_[2] = BuildInfoFrame();
    frames_[3] = BuildButtonFrame();
    for (int i = 0; i < 4; ++i) {
        frames_[i]->setObjectName(Indexed("FrameSep", i + 2));
        lay->addWidget(frames_[i]);
    }
    // Button 1 starts unchecked, so building the frames emits no toggled signal for it; the timed
    // controls have to be disabled by hand here, after BuildTimedFrame has created them.
    OnTimedToggled(false);
}

QGroupBox* SamplingPanel::BuildModeFrame() {
    auto* box = new QGroupBox(tr("采样方式"), this);
    auto* lay = new QGridLayout(box);
    OptSample_[0] = new QRadioButton(tr("单次采样"), box);
    OptSample_[1] = new QRadioButton(tr("定时采样"), box);
    SSRibSave_ = new QToolButton(box);
    SSRibSave_->setObjectName(QStringLiteral("SSRibSave"));
    SSRibSave_->setText(tr("不存盘"));
    SSRibSave_->setToolTip(tr("按下时采样数据不自动存盘"));
    SSRibSave_->setCheckable(true);
    for (int i = 0; i < 2; ++i) {
        OptSample_[i]->setObjectName(Indexed("OptSample", i));
        lay->addWidget(OptSample_[i], i, 0);
    }
    lay->addWidget(SSRibSave_, 0, 1, 2, 1);
    OptSample_[0]->setChecked(true);
    // Radio buttons under one parent exclude each other, so choosing single sampling switches this
    // button off and the same connection delivers false.
    connect(OptSample_[1], &QRadioButton::toggled, this, &SamplingPanel::OnTimedToggled);
    // The button means "do not save", hence the negation. The clicked signal comes from presses
    // only, so a setChecked from code moves the button without writing AutoSave.
    connect(SSRibSave_, &QToolButton::clicked, this,
            [this](bool pressed) { ctx_.AutoSave = !pressed; });
    return box;
}

QGroupBox* SamplingPanel::BuildTimedFrame() {
    auto* box = new QGroupBox(tr("定时采样参数"), this);
    auto* lay = new QGridLayout(box);
    // The captions are only marked for translation here; tr() looks them up when the labels are
    // made.
    const char* captions[3] = {QT_TR_NOOP("采样间隔"), QT_TR_NOOP("采样次数"),
                               QT_TR_NOOP("平均次数")};
    for (int i = 0; i < 3; ++i) {
        LblControl_[i] = new QLabel(tr(captions[i]), box);
        LblControl_[i]->setObjectName(Indexed("LblControl", i));
        lay->addWidget(LblControl_[i], i, 0);
    }
    TimeCombo_ = new QComboBox(box);
    TimeCombo_->setObjectName(QStringLiteral("TimeCombo"));
    TimeCombo_->setEditable(true);
    TimeCombo_->addItems({"1", "2", "5", "10", "20", "40", "60"});
    TimeCombo_->setEditText(QStringLiteral("1"));
    // An editable combo owns a line edit, a plain one returns null, so this has to follow
    // setEditable(true).
    AcceptDigitsOnly(TimeCombo_->lineEdit());
    Unitlist_ = new QComboBox(box);
    Unitlist_->setObjectName(QStringLiteral("Unitlist"));
    Unitlist_->addItems({tr("秒"), tr("分"), tr("时")});
    // Adding items to an empty combo selects the first one. This takes the choice back, and Values
    // passes on -1 as the unit until one is picked.
    Unitlist_->setCurrentIndex(-1);
    lay->addWidget(TimeCombo_, 0, 1);
    lay->addWidget(Unitlist_, 0, 2);

    TxtNum_ = new QLineEdit(QStringLiteral("1"), box);
    TxtNum_->setObjectName(QStringLiteral("TxtNum"));
    // Five digits can be typed, up to 99999, while the arrows below stop raising the count at
    // 9999.
    TxtNum_->setMaxLength(5);
    AcceptDigitsOnly(TxtNum_);
    SpinBtn_ = new QWidget(box);
    SpinBtn_->setObjectName(QStringLiteral("SpinBtn"));
    auto* spinLay = new QVBoxLayout(SpinBtn_);
    spinLay->setContentsMargins(0, 0, 0, 0);
    spinLay->setSpacing(0);
    for (int dir : {+1, -1}) {
        auto* b = new QToolButton(SpinBtn_);
        b->setObjectName(dir > 0 ? QStringLiteral("SpinUp") : QStringLiteral("SpinDown"));
        b->setArrowType(dir > 0 ? Qt::UpArrow : Qt::DownArrow);
        // A held arrow keeps emitting clicked, so StepCount runs once for each repeat. The
        // direction is captured by value because the loop variable is gone by then.
        b->setAutoRepeat(true);
        b->setFixedSize(18, 11);
        connect(b, &QToolButton::clicked, this, [this, dir] { StepCount(dir); });
        spinLay->addWidget(b);
    }
    lay->addWidget(TxtNum_, 1, 1);
    lay->addWidget(SpinBtn_, 1, 2, Qt::AlignLeft);

    TxtAve_ = new QLineEdit(QStringLiteral("1"), box);
    TxtAve_->setObjectName(QStringLiteral("TxtAve"));
    AcceptDigitsOnly(TxtAve_);
    lay->addWidget(TxtAve_, 2, 1);

    ChkStartDay_ = new QCheckBox(tr("开始采样日期"), box);
    ChkStartDay_->setObjectName(QStringLiteral("ChkStartDay"));
    DTPicker2_ = new QDateTimeEdit(box);
    DTPicker2_->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker2_->setCalendarPopup(true);
    ChkStartTime_ = new QCheckBox(tr("开始采样时间"), box);
    ChkStartTime_->setObjectName(QStringLiteral("ChkStartTime"));
    DTPicker1_ = new QDateTimeEdit(box);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    lay->addWidget(ChkStartDay_, 3, 0, 1, 2);
    lay->addWidget(DTPicker2_, 4, 0, 1, 3);
    lay->addWidget(ChkStartTime_, 5, 0, 1, 2);
    lay->addWidget(DTPicker1_, 6, 0, 1, 3);
    return box;
}

QGroupBox* SamplingPanel::BuildInfoFrame() {
    auto* box = new QGroupBox(tr("输入信息"), this);
    auto* lay = new QGridLayout(box);
    lay->addWidget(new QLabel(tr("测试状态"), box), 0, 0);
    CmbDescrip_ = new QComboBox(box);
    CmbDescrip_->setObjectName(QStringLiteral("CmbDescrip"));
    CmbDescrip_->setEditable(true);
    // Pressing Enter on a typed description must not append it to the list, or the indices sent
    // with DescriptionChosen would no longer match the notes given to SetDescriptions.
    CmbDescrip_->setInsertPolicy(QComboBox::NoInsert);
    lay->addWidget(CmbDescrip_, 0, 1);
    lay->setColumnStretch(1, 1);
    // The activated signal reports only a choice by the operator. SetDescriptions and
    // SelectDescription change the index from code and so do not come back as DescriptionChosen.
    connect(CmbDescrip_, &QComboBox::activated, this, &SamplingPanel::DescriptionChosen);
    return box;
}

QGroupBox* SamplingPanel::BuildButtonFrame() {
    auto* box = new QGroupBox(this);
    buttonStack_ = new QStackedLayout(box);
    // In this mode the layout does not hide the page that is not current, so ShowStopButton has to
    // hide the stop button itself.
    buttonStack_->setStackingMode(QStackedLayout::StackAll);
    CmdSample_ = new QPushButton(tr("执行采样操作(&S)"), box);
    CmdSample_->setObjectName(QStringLiteral("CmdSample"));
    CmdStopSample_ = new QPushButton(tr("停止采样操作(&T)"), box);
    CmdStopSample_->setObjectName(QStringLiteral("CmdStopSample"));
    buttonStack_->addWidget(CmdSample_);
    buttonStack_->addWidget(CmdStopSample_);
    connect(CmdSample_, &QPushButton::clicked, this, &SamplingPanel::SampleRequested);
    connect(CmdStopSample_, &QPushButton::clicked, this, [this] {
        ctx_.StopRequest = true;
        emit StopRequested();
    });
    ShowStopButton(false);
    return box;
}

// The widgets that follow the timed option. The arrows are covered through their container
// SpinBtn_, because disabling a parent disables its children.
QList<QWidget*> SamplingPanel::TimedControls() const {
    return {LblControl_[0], LblControl_[1], LblControl_[2], TimeCombo_, Unitlist_,     TxtNum_,
            SpinBtn_,       TxtAve_,        ChkStartDay_,   DTPicker2_, ChkStartTime_, DTPicker1_};
}

// Choosing timed sampling ticks both start conditions each time, so the operator unticks what is
// not wanted. Leaving it only disables the controls; their values and ticks stay.
void SamplingPanel::OnTimedToggled(bool timed) {
    for (QWidget* w : TimedControls())
        w->setEnabled(timed);
    if (timed) {
        ChkStartDay_->setChecked(true);
        ChkStartTime_->setChecked(true);
    }
}

void SamplingPanel::SetTimedParametersEnabled(bool enabled) {
    // Only the frame is switched, so a control that was disabled on its own stays disabled when
    // the frame is enabled again.
    frames_[1]->setEnabled(enabled);
}

// Moves the count by one per call and leaves it alone at the limits: 9999 does not go up, 1 does
// not go down. An empty box does not parse as a number and is left empty.
void SamplingPanel::StepCount(int delta) {
    bool ok = false;
    const int n = TxtNum_->text().toInt(&ok);
    if (!ok) return;
    if (delta > 0 && n < 9999) TxtNum_->setText(QString::number(n + 1));
    if (delta < 0 && n > 1) TxtNum_->setText(QString::number(n - 1));
}

SampleRequest SamplingPanel::Values() const {
    SampleRequest v;
    v.timed = OptSample_[1]->isChecked();
    v.description = CmbDescrip_->currentText();
    // The unit travels as its list index, not as text, so the parsing does not depend on the
    // translated names. The plan is filled for single sampling too; v.timed tells which kind was
    // chosen.
    v.plan = ParseTimedTexts({v.description, TimeCombo_->currentText(), Unitlist_->currentIndex(),
                              TxtNum_->text(), TxtAve_->text()});
    // The start conditions must be set after the parsed plan is assigned, since that assignment
    // replaces the whole plan.
    v.plan.waitForDay = ChkStartDay_->isChecked();
    v.plan.startDay = DTPicker2_->date();
    v.plan.waitForTime = ChkStartTime_->isChecked();
    v.plan.startTime = DTPicker1_->time();
    return v;
}

void SamplingPanel::SetCountText(const QString& text) {
    TxtNum_->setText(text);
}
void SamplingPanel::SetAverageText(const QString& text) {
    TxtAve_->setText(text);
}
void SamplingPanel::FocusAverage() {
    TxtAve_->setFocus();
}

void SamplingPanel::ResetForStartup(const QDateTime& now) {
    // If timed sampling was chosen, this unchecks button 1, whose toggled signal disables the
    // timed controls.
    OptSample_[0]->setChecked(true);
    SSRibSave_->setChecked(false);
    ChkStartTime_->setChecked(false);
    // Both pickers get the full moment though each displays one half of it; Values takes the time
    // from this one and the date from the other.
    DTPicker1_->setDateTime(now);
    DTPicker2_->setDateTime(now);
}

void SamplingPanel::UpdateSampleFrames() {
    // Sampling needs at least one working box and a state other than browsing.
    const bool on = ctx_.AppState != AppStateCode::Browsing && ctx_.WorkingBoxCount > 0;
    for (QGroupBox* f : frames_)
        f->setEnabled(on);
    // The notes of an open file are how the operator jumps to a stored sample, so their
    // list stays usable while the file is browsed.
    if (ctx_.AppState == AppStateCode::Browsing) frames_[2]->setEnabled(true);
    // Clears a disable left by SetSampleButtonEnabled or SetSamplingControls. While the button's
    // frame is disabled the button stays unusable all the same.
    CmdSample_->setEnabled(true);
}

// States 0 and 2 enable the controls, any other value disables them. The stop button is not in the
// list, so it is left as ShowStopButton set it. OnTimedToggled writes the same flags of the timed
// controls, so the later call wins.
void SamplingPanel::SetSamplingControls(int state) {
    const bool on = state == 0 || state == 2;
    QList<QWidget*> controls = {OptSample_[0],  OptSample_[1],  SSRibSave_, LblControl_[0],
                                LblControl_[1], LblControl_[2], TimeCombo_, Unitlist_,
                                TxtNum_,        TxtAve_,        CmdSample_};
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void SamplingPanel::ShowStopButton(bool show) {
    CmdStopSample_->setVisible(show);
    // A disabled widget cannot take the focus, so the button is enabled before setFocus below.
    // With the focus on it, the space bar stops the run.
    CmdStopSample_->setEnabled(show);
    if (show) {
        buttonStack_->setCurrentWidget(CmdStopSample_);
        CmdStopSample_->raise();
        CmdStopSample_->setFocus();
    } else {
        buttonStack_->setCurrentWidget(CmdSample_);
    }
}

void SamplingPanel::SetSampleButtonEnabled(bool enabled) {
    CmdSample_->setEnabled(enabled);
}

void SamplingPanel::SetDescriptions(const QStringList& notes, int current) {
    CmbDescrip_->clear();
    CmbDescrip_->addItems(notes);
    // Has to come last: filling an empty combo selects its first item by itself. An index of -1
    // leaves no note chosen and the text empty.
    CmbDescrip_->setCurrentIndex(current);
}

void SamplingPanel::ClearDescriptions() {
    CmbDescrip_->clear();
}

void SamplingPanel::SelectDescription(int index) {
    CmbDescrip_->setCurrentIndex(index);
}

}  // namespace zt
