// The arrangement of the main window (in twips, as the layout rules give it), the display
// modes, and what the data grid and its labels show.

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "compute/alarm.h"
#include "compute/point_values.h"
#include "compute/rosette_rows.h"
#include "data_grid.h"
#include "grid_marks.h"
#include "lamp_grid.h"
#include "main_window.h"
#include "measure/transfer.h"
#include "model/app_context.h"
#include "model/test_file.h"
#include "sampling_panel.h"
#include "ui/common/flex_grid.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

// The panel keeps this width at every window size: PlaceViewGround gives the rest to the grid, and
// RelayOut builds the smallest window width on it.
constexpr int kPanelControlTwips = 3900;

// The size goes through setPointSizeF because 10.5 is not whole; setPointSize takes an int and
// would lose the half point.
QFont SongFont() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    return f;
}

}  // namespace

// Creates the widgets of the centre and wires their signals. ViewGround_, PanelControl_, the two
// labels and the grid sit in no layout, so they have no useful place until PlaceViewGround sets
// their geometry; only the inside of the panel is arranged by layouts.
void MainWindow::BuildCentral() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    ViewGround_ = new QWidget(central);
    ViewGround_->setObjectName(QStringLiteral("ViewGround"));
    LblCaption_ = new QLabel(tr("采样信息:"), ViewGround_);
    LblCaption_->setObjectName(QStringLiteral("LblCaption"));
    LblCaption_->setFrameStyle(QFrame::Box | QFrame::Plain);
    LblCaption_->setFont(SongFont());
    LblContents_ = new QLabel(tr("显示：应变值"), ViewGround_);
    LblContents_->setObjectName(QStringLiteral("LblContents"));
    LblContents_->setFont(SongFont());
    LblContents_->adjustSize();
    grid_ = MakeDataFlxGrd(ViewGround_);
    // The display menu of the menu bar serves as the grid's context menu too. mnuShow_ is read at
    // the click, so it must have been built by then, which BuildMenus does.
    connect(grid_, &FlexGrid::RightClicked, this,
            [this](const QPoint& at) { mnuShow_->popup(at); });
    connect(grid_, &FlexGrid::RowDoubleClicked, this, &MainWindow::GridDoubleClicked);

    // A permanent widget stays at the right end of the status bar and is not covered by temporary
    // messages.
    alarmPanel_ = new QLabel(this);
    alarmPanel_->setObjectName(QStringLiteral("StatusPanel2"));
    statusBar()->addPermanentWidget(alarmPanel_);

    PanelControl_ = new QWidget(central);
    PanelControl_->setObjectName(QStringLiteral("PanelControl"));
    PanelControl_->setFixedWidth(TwipsToPixels(kPanelControlTwips));
    // On a low screen the panel scrolls rather than squeezing its frames into slivers.
    auto* scroll = new QScrollArea(PanelControl_);
    scroll->setObjectName(QStringLiteral("PanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width. With the horizontal bar switched off above,
    // content of a fixed larger width would be cut off with no way to reach it.
    scroll->setWidgetResizable(true);
    auto* outer = new QVBoxLayout(PanelControl_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("PanelContent"));
    scroll->setWidget(content);
    auto* lay = new QVBoxLayout(content);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* ledFrame = new QGroupBox(tr("机箱状态"), content);
    ledFrame->setObjectName(QStringLiteral("FrameLed"));
    auto* ledLay = new QVBoxLayout(ledFrame);
    lamps_ = new LampGrid(ledFrame);
    // Pixels, not twips: 92 in all.
    lamps_->setFixedHeight(4 * 22 + 4);
    ledLay->addWidget(lamps_);
    lay->addWidget(ledFrame);
    sampling_ = new SamplingPanel(ctx_, content);
    connect(sampling_, &SamplingPanel::SampleRequested, this, &MainWindow::SampleCommand);
    // The run's wait is asleep until its next second: the line wakes it, so the stop is
    // at once.
    connect(sampling_, &SamplingPanel::StopRequested, this, [this] { line_->RequestStop(); });
    connect(sampling_, &SamplingPanel::DescriptionChosen, this, &MainWindow::ChooseDescription);
    lay->addWidget(sampling_);
    // The stretch takes all spare height, so the frames stay at the top and the logo at the foot
    // of the panel.
    lay->addStretch(1);
    Picture2_ = new QLabel(content);
    Picture2_->setObjectName(QStringLiteral("Picture2"));
    Picture2_->setPixmap(QIcon(QStringLiteral(":/zt4610/icons/logo.svg")).pixmap(QSize(200, 48)));
    Picture2_->setAlignment(Qt::AlignCenter);
    lay->addWidget(Picture2_);
    lay->addSpacing(TwipsToPixels(300));
}

// Each change of size lays out everything anew, so the grid is refilled as well as moved.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RelayOut();
}

// Puts the panel at the right edge and the grid with its caption in what is left. In twips,
// rounding aside: a window 15600 wide leaves 15600 - 3900 - 150 = 11550 for ViewGround_ and 11490
// for the caption.
void MainWindow::PlaceViewGround() {
    QWidget* central = centralWidget();
    const int panelW = PanelControl_->width();
    PanelControl_->setGeometry(central->width() - panelW, 0, panelW, central->height());
    // Measured on the window, as RelayOut's minimum is: there 270 - 150 = 120 twips remain.
    // SetShowContentsInformation calls this method without that check, hence the floor at zero.
    const int vgW = std::max(0, width() - panelW - TwipsToPixels(150));
    ViewGround_->setGeometry(0, 0, vgW, central->height());
    const int capW = std::max(0, vgW - TwipsToPixels(60));
    LblCaption_->setGeometry(TwipsToPixels(30), TwipsToPixels(30), capW, TwipsToPixels(300));
    // The label must have the size of its present text before the move, which subtracts its width
    // so that it ends 50 twips short of the caption's right edge.
    LblContents_->adjustSize();
    LblContents_->move(LblCaption_->x() + capW - LblContents_->width() - TwipsToPixels(50),
                       LblCaption_->y() + TwipsToPixels(40));
    // The label lies within the caption's rectangle and must stay above it to be seen.
    LblContents_->raise();
    // The grid starts 350 twips down, below the caption, and the 400 taken from the height leaves
    // 50 free under it.
    grid_->setGeometry(0, TwipsToPixels(350), vgW,
                       std::max(0, ViewGround_->height() - TwipsToPixels(400)));
}

// Enforces the smallest size, places the widgets, sets the grid up and writes the current pass
// into it. A minimised window is left alone, or the minimum would be forced on it.
void MainWindow::RelayOut() {
    if (isMinimized()) return;
    const int minW = PanelControl_->width() + TwipsToPixels(270);
    const int minH = TwipsToPixels(400);
    if (width() < minW || height() < minH) {
        resize(std::max(width(), minW), std::max(height(), minH));
        return;  // the resize comes back here
    }
    PlaceViewGround();
    // This empties the grid and the alarm count, so the stored pass has to be shown after it, not
    // before.
    SetFlxGrdContents();
    if (ctx_.SampleCount > 0 && ctx_.CurrentSampleNo > 0) ShowStoredSample(ctx_.CurrentSampleNo);
}

// A fresh layout shows no pass; the caption's unit follows the boxes' points.
void MainWindow::SetFlxGrdContents() {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that does the work.
    zt::SetFlxGrdContents(*grid_, ctx_);
    alarmPanel_->clear();
    SetShowContentsInformation();
}

void MainWindow::WriteRowLabels() {
    zt::WriteRowLabels(*grid_, ctx_);
}

// The texts stand in the order of DisplayModeCode, whose value is the index. Only the measured
// mode can carry a unit: a shared unit "mm" gives "显示：测量值(mm)", an empty one leaves the brackets
// out. The new text may have another width, so the label is placed again at the end.
void MainWindow::SetShowContentsInformation() {
    const char* texts[4] = {QT_TR_NOOP("显示：应变值"), QT_TR_NOOP("显示：应力值"),
                            QT_TR_NOOP("显示：应变花"), QT_TR_NOOP("显示：测量值")};
    QString caption = tr(texts[static_cast<int>(ctx_.DisplayMode)]);
    const QString unit =
        ctx_.DisplayMode == DisplayModeCode::Measured ? SharedUnit(ctx_) : QString();
    if (!unit.isEmpty()) caption += QLatin1Char('(') + unit + QLatin1Char(')');
    LblContents_->setText(caption);
    PlaceViewGround();
}

QString MainWindow::ContentsText() const {
    return LblContents_->text();
}
QString MainWindow::CaptionText() const {
    return LblCaption_->text();
}
void MainWindow::SetSampleInfo(const QString& text) {
    LblCaption_->setText(text);
}

// The mode is both an index into ShowContents_ and a DisplayModeCode, so anything outside 0 to 3
// is ignored. The menu entries share no exclusive group; this method keeps one tick among them. A
// click on the entry already ticked makes Qt untick it, and setting it again below restores the
// tick. setChecked emits toggled, not triggered, so this does not call itself.
void MainWindow::ChooseDisplayMode(int mode) {
    if (mode < 0 || mode > 3) return;
    ShowContents_[static_cast<size_t>(ctx_.DisplayMode)]->setChecked(false);
    ctx_.DisplayMode = static_cast<DisplayModeCode>(mode);
    ShowContents_[static_cast<size_t>(mode)]->setChecked(true);
    RelayOut();
    SetShowContentsInformation();
    UpdateCommandState();
    // RelayOut leaves early for a minimised window, before it comes to the pass, so the pass is
    // shown here too.
    if (ctx_.CurrentSampleNo > 0) ShowStoredSample(ctx_.CurrentSampleNo);
}

// A second double click on the same row takes the selection back: from 0, row 3 gives 3, row 3
// again gives 0, while row 5 instead gives 5. In the rosette mode a row stands for a rosette and
// not a box, so nothing is selected.
void MainWindow::GridDoubleClicked(int gridRow) {
    if (ctx_.DisplayMode == DisplayModeCode::Rosettes) return;
    ctx_.SelectedBoxPos = static_cast<int16_t>(ctx_.SelectedBoxPos == gridRow ? 0 : gridRow);
    WriteRowLabels();
}

// Reads pass n into ctx_.SampleBlocks, then writes the grid and the caption from ctx_. If the read
// fails, both keep what they showed.
void MainWindow::ShowStoredSample(int n) {
    int k = n;
    // Nothing outside the file is ever shown: a sample that is not there leaves the grid.
    if (ctx_.ReadStored(ctx_, k, ctx_.SampleBlocks) != SampleReadStatus::Ok) return;
    ShowSampleValues();
    ShowSampleCaption();
}

// Writes the pass that ctx_ holds, without reading the file. Row 0 is left alone in all modes. The
// rosette rows fill their columns from 0, while the point values start at column 1 and leave the
// row labels standing.
void MainWindow::ShowSampleValues() {
    const AlarmColours colours = AlarmColoursOf(settings_);
    alarmPanel_->setText(tr("报警测点：") + QString::number(AlarmCount(ctx_)));
    if (ctx_.DisplayMode == DisplayModeCode::Rosettes) {
        const std::vector<RosetteRow> rows = MakeRosetteRows(ctx_);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < kRosetteGridColumns; ++c)
                grid_->SetTextMatrix(static_cast<int>(r) + 1, c, rows[r].GridText(c));
        MarkRosetteRows(*grid_, ctx_, rows, colours);
        return;
    }
    int row = 1;
    for (; row <= ctx_.WorkingBoxCount; ++row) {
        // WorkingBoxes holds box numbers counted from 1, at positions counted from 0. If box 5 is
        // the first working box, row 1 reads entry 0 and passes index 4.
        const BoxPointTexts texts = MakeBoxPointTexts(ctx_, ctx_.WorkingBoxes[row - 1] - 1);
        for (int j = 0; j < kBoxPoints; ++j)
            grid_->SetTextMatrix(row, j + 1, texts[static_cast<size_t>(j)].GridText());
    }
    // Rows past the last working box are blanked, column 0 included, so that no values of an
    // earlier, longer list remain.
    for (; row < grid_->Rows(); ++row)
        for (int c = 0; c < grid_->Cols(); ++c)
            grid_->SetTextMatrix(row, c, QString());
    MarkPointCells(*grid_, ctx_, colours);
}

// With no caption text for the pass, the caption keeps what it had.
void MainWindow::ShowSampleCaption() {
    const QString text = SampleCaptionText(ctx_);
    if (!text.isEmpty()) SetSampleInfo(text);
}

}  // namespace zt
