// The behaviour of the curve window: opening, the channel choice, the settings, the draw,
// copy, print and close commands, and the curve buffer's filling.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>

#include "axis_text.h"
#include "compute/typed_number.h"
#include "curve_drawing.h"
#include "curve_output.h"
#include "frm_graph_private.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "model/settings_store.h"
#include "pic_draw.h"
#include "ui/common/colour_value.h"

namespace zt {

namespace {

// What an axis box holds, kept well inside the float range; the axes limit it further.
float BoxValue(const QLineEdit* box) {
    return static_cast<float>(std::clamp(LeadingValue(box->text()), -1e9, 1e9));
}

// "b-p" of a channel list: box and point, both counted from 1.
CurveChannel ParseChannel(const QString& item) {
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    // A result of -1 means there is no dash and 0 means there is no box number before it; both
    // give the default channel, the same value ChooseChannel stores for the "无" entry.
    if (dash <= 0) return {};
    const int box = item.left(dash).toInt();
    const int point = item.mid(dash + 1).toInt();
    // toInt returns 0 for text that is not a number, so the lower bounds also catch failed
    // conversions. "3-12" passes as box 3, point 12.
    if (box < 1 || box > kBoxCount || point < 1 || point > kPointSlots) return {};
    return {static_cast<int16_t>(box), static_cast<int16_t>(point)};
}

}  // namespace

FrmGraphPrivate::FrmGraphPrivate(FrmGraph& window, AppContext& context, const SettingsStore& store,
                                 OperatorPanel& operatorPanel)
    : w(window), ctx(context), settings(store), panel(operatorPanel) {}

// Needs the controls from BuildControls. These signals also fire when code changes a control, so
// ResetSettings, FillChannelLists and GetAxisMaxValue run the same handlers as the user does.
void FrmGraphPrivate::Connect() {
    for (int c = 0; c < kCurveCount; ++c) {
        connect(CmbCh1[c], &QComboBox::currentIndexChanged, this,
                [this, c](int index) { ChooseChannel(c, false, index); });
        connect(CmbCh2[c], &QComboBox::currentIndexChanged, this,
                [this, c](int index) { ChooseChannel(c, true, index); });
        connect(ChkCurve[c], &QCheckBox::toggled, this,
                [this, c](bool on) { EnableCurveControls(c, on); });
    }
    for (int k = 0; k < 2; ++k) {
        // Switching between radio buttons emits toggled twice, off for one and on for the other.
        // Acting on the "on" signal alone handles each change once, and k serves directly as the
        // enum value.
        connect(OptCurveType[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) SetCurveType(static_cast<CurveTypeCode>(k));
        });
        connect(OptAxis[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (!on) return;
            AxisMode = static_cast<AxisModeCode>(k);
            SetOptAxisState();
        });
    }
    for (int k = 0; k < 3; ++k) {
        connect(OptAxis1[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on) AxisLayout = k;
        });
    }
    connect(ChkDrawGrid, &QCheckBox::toggled, this, [this](bool on) { GridOn = on; });
    connect(TabStrip1, &QTabBar::currentChanged, this, &FrmGraphPrivate::TabClicked);
    connect(StepDefault, &QPushButton::clicked, this, [this] {
        // Just the two maxima are checked, because the step boxes are results here and not input.
        if (AxisBoxesHoldNumbers({txtXMax, txtYMax})) StepDefaultClicked();
    });
    connect(cmdOK, &QPushButton::clicked, this, &FrmGraphPrivate::Draw);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmGraphPrivate::Print);
    connect(CmdCopy, &QPushButton::clicked, this, &FrmGraphPrivate::Copy);
    connect(Command1, &QPushButton::clicked, &w, &QWidget::close);
}

// Qt emits toggled only when a button's state really changes, so the handlers cannot be relied on
// to reset the state. The fields are therefore assigned, and the enabling methods called,
// explicitly beside each setChecked.
void FrmGraphPrivate::ResetSettings() {
    buffer = std::make_unique<CurveBuffer>();
    XChannel = {};
    YChannel = {};
    CurveOn = {};
    ChkDrawGrid->setChecked(true);
    GridOn = true;
    for (int c = 0; c < kCurveCount; ++c) {
        QPalette palette = LblColor[c]->palette();
        palette.setColor(QPalette::Window, CurveColor(c));
        LblColor[c]->setPalette(palette);
        LblCurValue[c]->setText(tr("当前值 "));
    }
    ChannelsChanged = false;
    OptCurveType[0]->setChecked(true);
    CurveType = CurveTypeCode::XT;
    OptAxis[0]->setChecked(true);
    AxisMode = AxisModeCode::Automatic;
    SetOptAxisState();
    OptAxis1[0]->setChecked(true);
    AxisLayout = 0;
    for (int c = 0; c < kCurveCount; ++c) {
        ChkCurve[c]->setChecked(false);
        EnableCurveControls(c, false);
    }
    AxisXMax = AxisYMax = 20000;
    txtXMax->setText(AxisText(AxisXMax));
    txtYMax->setText(AxisText(AxisYMax));
    txtXStep->clear();
    txtYStep->clear();
    PicDraw_->Cls();
}

// Entry 0 means no channel; the rest come from the working boxes in their order. A box 3 with
// FirstPoint 0 and LastPoint 9 gives "3-1" to "3-10", leaving out points whose Unbalanced entry is
// not zero.
void FrmGraphPrivate::FillChannelLists() {
    QStringList items{tr("无")};
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        const int b = ctx.WorkingBoxes[static_cast<size_t>(i)];
        // WorkingBoxes holds numbers counted from 1 while BoxTable is indexed from 0. Skipping
        // numbers out of range keeps b - 1 a valid index.
        if (b < 1 || b > kBoxCount) continue;
        const BoxParams& box = ctx.BoxTable[static_cast<size_t>(b - 1)];
        const int last = std::min<int>(box.LastPoint, kPointSlots - 1);
        for (int j = std::max<int>(box.FirstPoint, 0); j <= last; ++j) {
            if (box.Unbalanced[static_cast<size_t>(j)] == 0)
                items << QStringLiteral("%1-%2").arg(b).arg(j + 1);
        }
    }
    for (int c = 0; c < kCurveCount; ++c) {
        for (QComboBox* list : {CmbCh1[c], CmbCh2[c]}) {
            // Clearing and refilling moves the current index to -1 and then 0, which makes
            // ChooseChannel store the default channel. A selection must therefore be made after
            // the lists are filled, as Open does.
            list->clear();
            list->addItems(items);
        }
    }
}

// Starts from fresh state even if the window is already open. The lists are filled after the
// reset, and the first listed channel, if there is one, becomes the X channel of the first curve,
// which is then ticked.
void FrmGraphPrivate::Open() {
    ResetSettings();
    w.move(30, 85);
    w.show();
    w.raise();
    FillChannelLists();
    if (CmbCh1[0]->count() > 1) {
        CmbCh1[0]->setCurrentIndex(1);
        ChkCurve[0]->setChecked(true);
    }
    TabStrip1->setCurrentIndex(0);
    // Setting the tab index emits nothing when tab 0 is already current, so the page is selected
    // by a direct call as well.
    TabClicked(0);
    open = true;
    ctx.CurveShown = true;
}

// The open flag makes a repeated close harmless. Closed is emitted last, so a listener already
// finds the buffer gone and CurveShown false. Without a buffer, AppendCurvePoint, RebuildCurves
// and Draw return at once until the next Open.
void FrmGraphPrivate::Release() {
    if (!open) return;
    open = false;
    buffer.reset();
    ctx.CurveShown = false;
    emit w.Closed();
}

void FrmGraphPrivate::ChooseChannel(int curve, bool ofY, int index) {
    CurveChannel channel;
    if (index > 0) {
        QComboBox* list = ofY ? CmbCh2[curve] : CmbCh1[curve];
        channel = ParseChannel(list->itemText(index));
        ChannelsChanged = true;
    }
    (ofY ? YChannel : XChannel)[static_cast<size_t>(curve)] = channel;
}

// The Y controls need both a ticked curve and the X-Y type. The tick box itself is left enabled,
// since it is the way to switch the curve on again.
void FrmGraphPrivate::EnableCurveControls(int curve, bool on) {
    for (QWidget* control : std::initializer_list<QWidget*>{LblChX[curve], LblCurValue[curve],
                                                            LblColor[curve], CmbCh1[curve]})
        control->setEnabled(on);
    const bool y = on && CurveType == CurveTypeCode::XY;
    LblChY[curve]->setEnabled(y);
    CmbCh2[curve]->setEnabled(y);
}

void FrmGraphPrivate::SetCurveType(CurveTypeCode type) {
    // Must be set before the loop, because EnableCurveControls reads it to decide about the Y
    // controls.
    CurveType = type;
    for (int c = 0; c < kCurveCount; ++c)
        EnableCurveControls(c, ChkCurve[c]->isChecked());
}

void FrmGraphPrivate::SetOptAxisState() {
    const bool custom = AxisMode == AxisModeCode::Custom;
    FrameAxisSet->setEnabled(custom);
    StepDefault->setEnabled(custom);
}

// Recognises the page by the tab's data, in upper case, so "SetChannel" from BuildControls matches
// "SETCHANNEL". An unknown key leaves the pages as they are.
void FrmGraphPrivate::TabClicked(int index) {
    const QString key = TabStrip1->tabData(index).toString().toUpper();
    if (key == QLatin1String("SETCHANNEL")) {
        FrameGrup[0]->show();
        FrameGrup[1]->hide();
    } else if (key == QLatin1String("SETSCALE")) {
        FrameGrup[0]->hide();
        FrameGrup[1]->show();
    }
}

void FrmGraphPrivate::SaveCurveColor() {
    SettingsStore store;
    for (int c = 0; c < kCurveCount; ++c)
        store.SetCurveColor(c, kCurveColorValues[static_cast<size_t>(c)]);
    (void)store.Sync();
}

// A QLabel has no clicked signal, so a left-button release on an enabled colour label is caught
// here. The event type is tested before the cast to QMouseEvent, and the label search before the
// cast to QWidget, because each cast is valid only after its test. The event is then passed on,
// not consumed.
bool FrmGraphPrivate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        std::find(LblColor.begin(), LblColor.end(), watched) != LblColor.end() &&
        static_cast<QWidget*>(watched)->isEnabled())
        SaveCurveColor();
    return QObject::eventFilter(watched, event);
}

// Limits the sample count to what the curve buffer can hold. Rebuilding, axis choice, drawing and
// readout all use this number, so they agree on the last point.
int FrmGraphPrivate::PointCount() const {
    return std::clamp<int>(ctx.SampleCount, 0, kCurveCapacity);
}

void FrmGraphPrivate::AppendCurvePoint() {
    if (!buffer) return;
    // The index is SampleCount - 1, so the new sample must already be counted: with a count of 5,
    // it goes to index 4.
    buffer->StorePoint(ctx.SampleCount - 1, ctx.SampleBlocks, CurveType, XChannel, YChannel);
}

void FrmGraphPrivate::RebuildCurves() {
    if (!buffer) return;
    buffer->StoreSamples(ctx, PointCount(), CurveType, XChannel, YChannel);
}

// Requires a buffer, which Draw checks beforehand. The chosen maxima go into the boxes before
// StepDefaultClicked runs, because that method reads them back from there to work out the steps.
void FrmGraphPrivate::GetAxisMaxValue() {
    const AxisChoice choice = ChooseAxes(*buffer, CurveOn, CurveType, PointCount());
    AxisXMax = choice.xMax;
    AxisYMax = choice.yMax;
    AxisLayout = choice.layout;
    txtXMax->setText(AxisText(AxisXMax));
    txtYMax->setText(AxisText(AxisYMax));
    OptAxis1[static_cast<size_t>(AxisLayout)]->setChecked(true);
    StepDefaultClicked();
}

void FrmGraphPrivate::StepDefaultClicked() {
    AxisXMax = BoxValue(txtXMax);
    AxisYMax = BoxValue(txtYMax);
    const std::optional<AxisSteps> steps = DefaultSteps(AxisXMax, AxisYMax, AxisLayout);
    // When no default steps exist for these axes, the step boxes keep their text.
    if (!steps) return;
    txtXStep->setText(AxisText(steps->x));
    txtYStep->setText(AxisText(steps->y));
}

// Stops at the first bad box in the given order, so the user sees one message at a time and finds
// that entry selected for retyping.
bool FrmGraphPrivate::AxisBoxesHoldNumbers(std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes) {
        // An empty box reads 0: no axis, or the default step.
        if (box->text().trimmed().isEmpty() || IsNumberText(box->text())) continue;
        panel.ShowMessage({box->accessibleName() + tr("输入非法，合理设置为0至") +
                               QString::number(static_cast<int>(kAxisLimit)) + tr("之间的数值!"),
                           {},
                           MsgIcon::Information,
                           MsgButtons::Ok,
                           MsgAnswer::Ok});
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void FrmGraphPrivate::DrawAlarmLimits() {
    DrawLimitLines(*PicDraw_, AlarmLimitLines(ctx.BoxTable, XChannel, YChannel, CurveOn, CurveType,
                                              ColorOfValue(settings.AlertUpColor()),
                                              ColorOfValue(settings.AlertDnColor())));
}

// Checks custom entries before changing anything, so a rejected number leaves the flags, axes and
// picture as they were. The buffer is rebuilt before the axes are chosen, because automatic axes
// depend on its contents.
void FrmGraphPrivate::Draw() {
    if (!buffer) return;
    if (AxisMode == AxisModeCode::Custom &&
        !AxisBoxesHoldNumbers({txtXMax, txtYMax, txtXStep, txtYStep}))
        return;
    for (int c = 0; c < kCurveCount; ++c)
        CurveOn[static_cast<size_t>(c)] = ChkCurve[c]->isChecked();
    if (ChannelsChanged) RebuildCurves();
    if (AxisMode == AxisModeCode::Custom) {
        AxisXMax = BoxValue(txtXMax);
        AxisYMax = BoxValue(txtYMax);
    } else {
        GetAxisMaxValue();
    }
    // In automatic mode the step boxes read here were prepared a moment ago by GetAxisMaxValue.
    // The outcome may differ from the request, so its values are written back below.
    const AxisOutcome axes = DrawAxisCoordinate(
        *PicDraw_,
        {AxisXMax, AxisYMax, BoxValue(txtXStep), BoxValue(txtYStep), AxisLayout, GridOn});
    if (axes.drawn) {
        AxisXMax = axes.xMax;
        AxisYMax = axes.yMax;
        txtXMax->setText(AxisText(axes.xMax));
        txtYMax->setText(AxisText(axes.yMax));
        txtXStep->setText(AxisText(axes.xStep));
        txtYStep->setText(AxisText(axes.yStep));
    } else {
        for (QLineEdit* box : {txtXMax, txtYMax, txtXStep, txtYStep})
            box->clear();
    }
    const int n = PointCount();
    DrawingCurve(*PicDraw_, *buffer, CurveOn, n);
    // Limit lines are drawn only with axes, while the curves are drawn either way.
    if (axes.drawn) DrawAlarmLimits();
    for (int c = 0; c < kCurveCount; ++c) {
        if (CurveOn[static_cast<size_t>(c)])
            LblCurValue[c]->setText(CurveReadout(*buffer, c, n, CurveType));
    }
}

void FrmGraphPrivate::Print() {
    const QString title = CurvePrintTitle(CurveType);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // With no printer installed, output goes to a PDF file. An unset chooser counts as an
        // empty name, and an empty name cancels the printing.
        const QString path = pdfNameChooser ? pdfNameChooser() : QString();
        if (path.isEmpty()) return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        (void)PrintPicture(printer, PicDraw_->Picture(), title);
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    (void)PrintPicture(printer, PicDraw_->Picture(), title);
}

void FrmGraphPrivate::Copy() {
    CopyPicture(PicDraw_->Picture());
}

FrmGraph::FrmGraph(AppContext& ctx, const SettingsStore& settings, OperatorPanel& panel,
                   QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      d_(std::make_unique<FrmGraphPrivate>(*this, ctx, settings, panel)) {
    setObjectName(QStringLiteral("FrmGraph"));
    setWindowTitle(tr("曲线显示"));
    // Controls first, then connections: Connect dereferences the pointers that BuildControls fills
    // in.
    d_->BuildControls();
    d_->Connect();
    d_->pdfNameChooser = [this] {
        return QFileDialog::getSaveFileName(this, tr("打印图形"), QString(),
                                            tr("PDF 文件 (*.pdf)"));
    };
}

// Defaulted here, where FrmGraphPrivate is a complete type, as deleting it through d_ requires.
FrmGraph::~FrmGraph() = default;

void FrmGraph::Open() {
    d_->Open();
}
bool FrmGraph::IsOpen() const {
    return d_->open;
}
void FrmGraph::AppendCurvePoint() {
    d_->AppendCurvePoint();
}
void FrmGraph::RebuildCurves() {
    d_->RebuildCurves();
}
void FrmGraph::Draw() {
    d_->Draw();
}
// Null before the first Open and after closing. The pointer must not be kept, since closing frees
// the buffer and another Open replaces it.
const CurveBuffer* FrmGraph::Buffer() const {
    return d_->buffer.get();
}
void FrmGraph::SetPdfNameChooser(PdfNameChooser chooser) {
    d_->pdfNameChooser = std::move(chooser);
}

void FrmGraph::closeEvent(QCloseEvent* event) {
    d_->Release();
    event->accept();
}

}  // namespace zt
