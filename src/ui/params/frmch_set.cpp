/*
 * Runs the parameter dialog over the live box table in ctx_. The constructor builds the controls,
 * connects them and then loads them; the first show fills the box grid and opens the requested
 * tab. Load() takes an undo point, Apply() compares the table with it, stores the settings and
 * takes a new one, and Cancel goes back to the latest. The channel and bridge grids are rebuilt
 * together when the mode or the working box changes, while colours and decimal places wait in
 * their controls until Apply().
 */
#include "frmch_set.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>

#include "cell_editing.h"
#include "cell_text.h"
#include "compute/number_format.h"
#include "dialog_style.h"
#include "header_rewrite.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/settings_store.h"
#include "ui/common/colour_value.h"
#include "ui/common/twips.h"

namespace zt {
namespace {

inline constexpr int kDialogWidth = 8880;  // twips
inline constexpr int kDialogHeight = 4845;
inline constexpr double kDialogFont = 10.5;

// The hourglass while the grids are rebuilt.
class WaitCursor {
  public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

FrmchSet::FrmchSet(AppContext& ctx, SettingsStore& settings, OperatorPanel& panel, int setupTab,
                   ColorPicker picker, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ctx_(ctx),
      settings_(settings),
      panel_(panel),
      setupTab_(setupTab),
      picker_(picker ? std::move(picker) : PlatformColorPicker()) {
    setObjectName(QStringLiteral("FrmchSet"));
    setWindowTitle(tr("参数设置"));
    setFont(SongFont(kDialogFont));
    setFixedSize(TwipsToPixels(kDialogWidth), TwipsToPixels(kDialogHeight));
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent()
    // could not clear the hint on a plain hover.
    setMouseTracking(true);
    BuildTabStrip();
    BuildPages();
    BuildDotGroup();
    BuildAlertGroup();
    BuildWorkGroup();
    BuildButtons();
    Connect();
    Load();
}

FrmchSet::~FrmchSet() = default;

void FrmchSet::Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
    const QString dots = ctx_.DotString.trimmed();
    // "0.00" has 4 characters and shows as 2 places; "0" is too short and leaves the field at the
    // "0" it was built with.
    if (dots.size() >= 2) textDot_->setText(QString::number(dots.size() - 2));
    // The unit list was filled when the channel tab's editors were made.
    pages_[0]->show();
    pages_[1]->hide();
    pages_[2]->hide();
    // The undo point has to predate the first edit: Apply() measures changes against it and Cancel
    // returns to it.
    SnapshotTable(ctx_);
    workCombo_->clear();
    for (int jh = 0; jh < kBoxCount; ++jh) {
        if (ctx_.BoxTable[static_cast<size_t>(jh)].Status == 1)
            workCombo_->addItem(QString::number(jh + 1) + tr("号机箱"));
    }
    if (workCombo_->count() > 0) workCombo_->setCurrentIndex(0);
    if (ctx_.GridMode != 0 && ctx_.GridMode != 1) ctx_.GridMode = 0;
    // Checking a radio button from code emits no clicked(), so ModeSwitch() is called by hand,
    // once the box list it reads is filled.
    cdOption_[static_cast<size_t>(ctx_.GridMode)]->setChecked(true);
    ModeSwitch(ctx_.GridMode);
}

// The dialog is modal and made afresh for every opening, so it becomes the active window
// once; later activations (after a message box or the colour picker) must neither
// rebuild the box grid under the operator nor throw the tab back.
void FrmchSet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    Activate();
}

void FrmchSet::Activate() {
    upAlert_->SetColour(ColorOfValue(settings_.AlertUpColor()));
    downAlert_->SetColour(ColorOfValue(settings_.AlertDnColor()));
    // The box grid does not follow the mode: it is laid out and filled here, and Rebuild() leaves
    // it alone.
    boxTab_->Layout(false);
    boxTab_->Fill(false, -1);
    SelectTab(setupTab_);
}

void FrmchSet::SelectTab(int setupTab) {
    if (setupTab < 1 || setupTab > 3) return;
    // The strip is silenced and ArrangeFor() called directly, so the page is arranged once even
    // when the index does not change and Qt would emit nothing. A setupTab of 2 picks index 1, key
    // "TestExtend" and page 2.
    const QSignalBlocker quiet(tabStrip_);
    tabStrip_->setCurrentIndex(setupTab - 1);
    ArrangeFor(tabStrip_->tabData(setupTab - 1).toString());
}

void FrmchSet::ArrangeFor(const QString& key) {
    // Pages are found by key because tabs and pages are in different orders. An unknown key leaves
    // the arrangement as it is.
    const QString k = key.toLower();
    int page = -1;
    if (k == QLatin1String("workchanel")) {
        page = 0;
    } else if (k == QLatin1String("chanelparam")) {
        page = 1;
    } else if (k == QLatin1String("testextend")) {
        page = 2;
    } else {
        return;
    }
    for (int i = 0; i < 3; ++i)
        pages_[static_cast<size_t>(i)]->setVisible(i == page);
    // The decimal and working-box groups take up the same area below the pages, so just one of
    // them is shown.
    dotGroup_->setVisible(page == 0);
    workGroup_->setVisible(page != 0);
    alertGroup_->setVisible(page == 1);
}

void FrmchSet::ModeSwitch(int mode) {
    ctx_.GridMode = static_cast<int16_t>(mode);
    workCombo_->setEnabled(mode == 1);
    Rebuild();
}

void FrmchSet::Rebuild() {
    // The destructor restores the cursor on the early return below as well.
    const WaitCursor hourglass;
    const bool expanded = ctx_.GridMode == 1;
    channelTab_->Layout(expanded);
    bridgeTab_->Layout(expanded);
    // With no working box the grids are laid out but not filled, since the list has no entry for
    // ChosenBox() to read.
    if (workCombo_->count() == 0) return;
    const int box = ChosenBox();
    channelTab_->Fill(expanded, box);
    bridgeTab_->Fill(expanded, box);
}

int FrmchSet::ChosenBox() const {
    // An entry begins with the box number counted from 1: "3号机箱" gives 3 and so index 2.
    return static_cast<int>(LeadingValue(workCombo_->currentText())) - 1;
}

bool FrmchSet::Apply() {
    const double places = RoundHalfEven(LeadingValue(textDot_->text()));
    if (places > kMaxDecimalPlaces) {
        panel_.ShowMessage({tr("测试结果小数点后有效位数只能为0至6!"),
                            {},
                            MsgIcon::Information,
                            MsgButtons::Ok,
                            MsgAnswer::Ok});
        textDot_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    comAply_->setEnabled(false);
    bool rangeChanged = false;
    // This comparison must come before SnapshotTable() renews the undo point; after it no range
    // would look changed.
    for (int jh = 0; jh < kBoxCount; ++jh) {
        BoxParams& box = ctx_.BoxTable[static_cast<size_t>(jh)];
        const BoxParams& before = ctx_.BoxTableBackup[static_cast<size_t>(jh)];
        if (box.Status != 1) continue;
        if (box.FirstPoint != before.FirstPoint || box.LastPoint != before.LastPoint) {
            box.NeedBalance = 1;
            ctx_.BalanceNeeded = true;
            rangeChanged = true;
        }
    }
    SnapshotTable(ctx_);
    settings_.SetAlertUpColor(ValueOfColor(upAlert_->Colour()));
    settings_.SetAlertDnColor(ValueOfColor(downAlert_->Colour()));
    const int d = static_cast<int>(places);
    // Load() reads this string back: 3 places give "0.000", whose 5 characters less 2 are 3 again.
    ctx_.DotString = d <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
    settings_.SetDotString(ctx_.DotString);
    (void)settings_.Sync();
    if (!ctx_.DefinedFile.isEmpty() && ctx_.AppState != AppStateCode::NoFile)
        RewriteTestHeader(ctx_, panel_);
    // Emitted last, so that listeners find the table and the settings already updated.
    if (rangeChanged) emit PointRangesChanged();
    return true;
}

void FrmchSet::OnOk() {
    if (Apply()) done(QDialog::Accepted);
}

void FrmchSet::OnCancel() {
    // The table goes back to the latest undo point, so edits that Apply() has made final stay.
    RestoreTable(ctx_);
    done(QDialog::Rejected);
}

// A new colour is an edit like any other: Apply is offered again.
void FrmchSet::PickColour(ColorSwatch* swatch) {
    const std::optional<QColor> chosen = picker_(swatch->Colour(), this);
    if (!chosen || !chosen->isValid()) return;
    swatch->SetColour(*chosen);
    comAply_->setEnabled(true);
}

// Escape neither applies nor cancels: the dialog ends only through its buttons and its
// close box.
void FrmchSet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Over the dialog's own surface the Enter hint goes away.
void FrmchSet::mouseMoveEvent(QMouseEvent* event) {
    if (!childAt(event->position().toPoint())) panel_.SetStatusText(QString());
    QDialog::mouseMoveEvent(event);
}

}  // namespace zt
