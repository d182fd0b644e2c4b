#include "main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "data_grid.h"
#include "export_commands.h"
#include "lamp_grid.h"
#include "link/box_session.h"
#include "link/clock.h"
#include "link/discovery.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "modal_dialogs.h"
#include "model/app_context.h"
#include "model/config_file.h"
#include "model/data_folder.h"
#include "model/settings_store.h"
#include "sampling_panel.h"
#include "splash_window.h"
#include "ui/common/twips.h"
#include "wait_box.h"
#include "window_panel.h"

// The resources live in a static library, whose initialiser nothing would pull in.
static void InitMainResources() {
    Q_INIT_RESOURCE(zt4610_main);
}

namespace zt {

QString MainCaption() {
    return QStringLiteral("ZT4610静态应变测量系统 ");
}
QString CompanyText() {
    return QStringLiteral("泽  拓  仪  器  有  限  公  司");
}

MainWindow::MainWindow(AppContext& ctx, MainServices services, QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      settings_(services.settings),
      clock_(services.clock),
      transport_(services.transport),
      dialogs_(services.dialogs),
      showSplash_(services.showSplash) {
    InitMainResources();
    setObjectName(QStringLiteral("MDIForm1"));
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<WidgetDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    link_ = std::make_unique<SerialLink>(transport_, clock_, ctx_);
    windowPanel_ = std::make_unique<WindowPanel>(*this);
    panel_ = windowPanel_.get();
    waitBox_ = new WaitBox(ctx_, this);
    BuildMenus();
    BuildToolbar();
    BuildCentral();
    new ExportCommands(*this);  // the export and print entries of the File menu
    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(statusPanel_, 1);
    SetCaption(MainCaption());
    resize(TwipsToPixels(15600), TwipsToPixels(11250));
}

MainWindow::~MainWindow() = default;

OperatorPanel& MainWindow::WidgetPanel() {
    return *windowPanel_;
}

void MainWindow::SetPanel(OperatorPanel* panel) {
    panel_ = panel ? panel : windowPanel_.get();
}

BoxSession MainWindow::Session() {
    return BoxSession{ctx_, *link_, clock_, *panel_};
}

void MainWindow::Startup() {
    ctx_.BusyFlag = false;
    ctx_.BalanceNeeded = true;
    ctx_.WorkingBoxCount = 0;
    FirstActivation_ = true;

    setWindowIcon(QIcon(QStringLiteral(":/zt4610/icons/app.svg")));
    BuildRecentMenu();
    if (ctx_.DataFolder.isEmpty()) ctx_.DataFolder = DefaultDataFolder();
    (void)EnsureFolder(ctx_.DataFolder);
    QDir::setCurrent(ctx_.DataFolder);
    (void)EnsureFolder(InDataFolder(ctx_.DataFolder, QString::fromLatin1(kBackupFolderName)));
    lamps_->PlaceLEDFlxGrdScale();
    ShowBoxStates();
    if (showSplash_) SplashWindow::Run(this);

    UpdateSampleFrames();
    UpdateCommandState();

    ctx_.HeaderText.setText(QString(kNoteWidth, QLatin1Char(' ')));
    QApplication::setApplicationDisplayName(MainCaption().trimmed());
    // The loading below may change what the commands see; no command runs meanwhile.
    ctx_.AppState = AppStateCode::Recording;
    ctx_.ComPortNo = settings_.ComPort();
    (void)LoadConfig(ctx_);
    ctx_.DefinedFile.clear();
    ctx_.WorkingBoxCount = 0;
    for (BoxParams& b : ctx_.BoxTable)
        b.Status = 0;
    ctx_.SelectedBoxPos = 0;

    InitDataGrid(*grid_, ctx_);
    ChooseDisplayMode(0);
    sampling_->ResetForStartup(clock_.Now());
    ctx_.AutoSave = true;
    ctx_.CurveShown = false;

    ctx_.AppState = AppStateCode::NoFile;
    Toolbar1_->setEnabled(false);
    SetStatusText(CompanyText());
    ctx_.DotString = settings_.DotString();
    (void)link_->OpenLink(*panel_);
    startupDone_ = true;
}

void MainWindow::OnActivate() {
    if (FirstActivation_ && startupDone_) {
        FirstActivation_ = false;
        BoxSession s = Session();
        StartupSearch(s);
        Toolbar1_->setEnabled(true);
        UpdateCommandState();
        UpdateSampleFrames();
        if (ctx_.WorkingBoxCount > 0) {
            ShowBoxStates();
            RelayOut();
        }
    }
    ApplyFreshSampleRule();
}

void MainWindow::ApplyFreshSampleRule() {
    for (const QString& name :
         {QStringLiteral("SaveAs"), QStringLiteral("FilePrint"), QStringLiteral("TransToText")})
        if (QAction* a = MenuItem(name)) a->setEnabled(!ctx_.FreshSampleFlag);
}

void MainWindow::RunPendingFirstActivation() {
    if (FirstActivation_) OnActivate();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) OnActivate();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never be activated; the first showing
    // then stands in for the first activation.
    if (FirstActivation_) QTimer::singleShot(0, this, &MainWindow::RunPendingFirstActivation);
}

void MainWindow::SaveOnClose() {
    settings_.SetComPort(ctx_.ComPortNo);
    (void)settings_.Sync();
    (void)SaveConfig(ctx_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    SaveOnClose();
    if (ctx_.BusyFlag) {
        event->ignore();
        return;
    }
    SwitchWorkStatusToManual(*link_);
    if (ctx_.LinkOpen) link_->CloseLink();
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
    event->accept();
}

void MainWindow::ExitCommand() {
    (void)SaveConfig(ctx_);
    SwitchWorkStatusToManual(*link_);
    // Anything still waiting on the boxes gives up at its next check.
    ctx_.StopRequest = true;
    ctx_.SearchCancel = true;
    QCoreApplication::exit(0);
}

void MainWindow::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
    statusPanel_->repaint();
}

QString MainWindow::StatusText() const {
    return statusPanel_->text();
}

void MainWindow::SetCaption(const QString& text) {
    caption_ = text;
    setWindowTitle(text);
}

QString MainWindow::WindowCaption() const {
    return caption_;
}

QString MainWindow::FileCaption() const {
    return MainCaption() + QLatin1Char('[') + ctx_.TestFileName + QLatin1Char(']');
}

void MainWindow::ShowMessageText(const QString& text, const QString& title, MsgIcon icon) {
    (void)panel_->ShowMessage({text, title, icon, MsgButtons::Ok, MsgAnswer::Ok});
}

void MainWindow::ShowBoxStates() {
    lamps_->ShowBoxStates(ctx_.BoxTable);
}

void MainWindow::UpdateSampleFrames() {
    sampling_->UpdateSampleFrames();
}
void MainWindow::SetSamplingControls(int state) {
    sampling_->SetSamplingControls(state);
}
void MainWindow::ShowStopButton(bool show) {
    sampling_->ShowStopButton(show);
}

}  // namespace zt
