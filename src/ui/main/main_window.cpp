/*
 * Ties the main window's life together: construction, startup, first activation, closing and exit.
 * The constructor builds the widgets and the line object; Startup then loads settings and
 * configuration into the shared ctx_ and opens the link, and the first activation after that
 * starts the search for boxes. Work on the boxes is handed to line_, with a callback for what the
 * window does afterwards. Messages go through panel_, which can be exchanged. Both ways out save
 * the configuration and shut the line down before the program ends.
 */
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
#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/measure_common.h"
#include "message_log.h"
#include "modal_dialogs.h"
#include "model/app_context.h"
#include "model/config_file.h"
#include "model/data_folder.h"
#include "model/file_kind.h"
#include "model/settings_store.h"
#include "sampling_panel.h"
#include "splash_window.h"
#include "ui/common/twips.h"
#include "wait_box.h"
#include "window_panel.h"

// The resources live in a static library, whose initialiser nothing would pull in.
static void InitMainResources() {
    // Called from a function outside the namespace because the macro declares the resource's
    // initialiser on the spot, and inside zt that declaration would name a function that does not
    // exist.
    Q_INIT_RESOURCE(zt4610_main);
}

namespace zt {

// The trailing blank is wanted: FileCaption puts the bracketed file name straight after it.
QString MainCaption() {
    return QCoreApplication::translate("zt::MainWindow", "ZT4610静态应变测量系统 ");
}
QString CompanyText() {
    return QStringLiteral("泽  拓  仪  器  有  限  公  司");
}

// The order matters. The resources come first since the menus, bar and panel load icons, and line_
// exists before the widgets whose signals use it. The services must bring either makeTransport or
// a transport, because without the factory transport_ is dereferenced.
MainWindow::MainWindow(AppContext& ctx, MainServices services, QWidget* parent)
    : QMainWindow(parent),
      ctx_(ctx),
      settings_(services.settings),
      clock_(services.clock),
      transport_(services.transport),
      makeTransport_(std::move(services.makeTransport)),
      dialogs_(services.dialogs),
      showSplash_(services.showSplash) {
    InitMainResources();
    setObjectName(QStringLiteral("MDIForm1"));
    // Without dialogs from the caller the window makes and owns a set; dialogs_ points to
    // whichever is in use.
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<WidgetDialogs>();
        dialogs_ = ownDialogs_.get();
    }
    windowPanel_ = std::make_unique<WindowPanel>(*this);
    panel_ = windowPanel_.get();
    // Reads panel_ at each call instead of handing over the present pointer, so a panel set later
    // with SetPanel reaches the line too.
    const auto panel = [this] { return panel_; };
    // With a factory the line gets the means to make its own transport and a real clock; without
    // one it works on the transport and clock passed in.
    if (makeTransport_)
        line_ = std::make_unique<LineThread>(ctx_, panel, makeTransport_,
                                             [] { return MakeRealClock(); });
    else
        line_ = std::make_unique<LineThread>(ctx_, panel, *transport_, clock_);
    waitBox_ = new WaitBox(ctx_, this);
    connect(waitBox_, &WaitBox::CancelRequested, this, [this] { line_->RequestCancel(); });
    BuildMenus();
    BuildToolbar();
    BuildCentral();
    // The pointer is not kept: RunToolbarKey finds the object among the window's children with
    // findChild.
    new ExportCommands(*this);  // the export and print entries of the File menu
    ConnectLine();
    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(statusPanel_, 1);
    messageLog_ = new MessageLog(this);
    addDockWidget(Qt::BottomDockWidgetArea, messageLog_);
    SetCaption(MainCaption());
    resize(TwipsToPixels(15600), TwipsToPixels(11250));
}

MainWindow::~MainWindow() {
    // The line's last calls to the window must find it whole.
    line_->Shutdown();
    // Released only after the line has been shut down, so no operation of it is still at work on
    // the test file.
    TestDocument::ReleaseWriterLock();
}

OperatorPanel& MainWindow::WidgetPanel() {
    return *windowPanel_;
}

// Null brings back the window's own panel, so panel_ always points to something once the
// constructor has set it.
void MainWindow::SetPanel(OperatorPanel* panel) {
    panel_ = panel ? panel : windowPanel_.get();
}

// Hands op to the line and returns the line's answer on whether it took it. When the operation is
// done, the callback runs after, which may be empty, and then OpenPendingFile, so a waiting file
// is opened only once the results have been dealt with.
bool MainWindow::RunOnLine(LineThread::Operation op, std::function<void()> after) {
    // The settings store is the window thread's; the line gets the value.
    line_->SetJournalLimit(settings_.JournalLimitBytes());
    return line_->Run(std::move(op), [this, after = std::move(after)] {
        if (after) after();
        OpenPendingFile();
    });
}

// With a factory, the transport is made at the first call and kept for later ones. The window
// keeps ownership, so callers must not delete the result.
Transport* MainWindow::ProbeTransport() {
    if (!makeTransport_) return transport_;
    // Made on the window thread, where the port dialog tries the port: the line's own
    // transport belongs to the line thread.
    if (!probeTransport_) probeTransport_ = makeTransport_(clock_);
    return probeTransport_.get();
}

// Runs once after construction, before the first search. Failures with folders, settings or
// configuration are reported and the start goes on.
void MainWindow::Startup() {
    ctx_.BalanceNeeded = true;
    ctx_.WorkingBoxCount = 0;
    FirstActivation_ = true;

    setWindowIcon(QIcon(QStringLiteral(":/zt4610/icons/app.svg")));
    BuildRecentMenu();
    if (ctx_.DataFolder.isEmpty()) ctx_.DataFolder = DefaultDataFolder();
    // The data folder comes before the backup folder that lies in it. A warning does not stop the
    // start.
    for (const QString& folder :
         {ctx_.DataFolder, InDataFolder(ctx_.DataFolder, QString::fromLatin1(kBackupFolderName))})
        if (!EnsureFolder(folder))
            ShowMessageText(tr("无法建立数据文件夹:") + QLatin1Char('\r') +
                                QDir::toNativeSeparators(folder) + QLatin1Char('\r') +
                                tr("配置文件和测试文件的备份无法保存；请检查该文件夹的写入权限。"),
                            tr("警告"), MsgIcon::Exclamation);
    // From here on relative file names refer to the data folder.
    QDir::setCurrent(ctx_.DataFolder);
    lamps_->PlaceLEDFlxGrdScale();
    ShowBoxStates();
    if (showSplash_) SplashWindow::Run(this);

    UpdateSampleFrames();
    UpdateCommandState();

    // The application title is the window caption, which the message boxes without a
    // title of their own carry (SetUpMessageBox). It is not Qt's display name: the window
    // system would append that to every title.
    ctx_.HeaderText.setText(QString(kNoteWidth, QLatin1Char(' ')));
    // The loading below may change what the commands see; no command runs meanwhile.
    ctx_.AppState = AppStateCode::Recording;
    ctx_.ComPortNo = settings_.ComPort();
    ConfigFileFacts facts;
    ReportConfigLoad(LoadConfig(ctx_, ConfigFilePath(ctx_), &facts), facts.fault);
    if (settings_.Refusal().IsSet())
        ShowMessageText(FileFaultText(settings_.Refusal()) + QLatin1Char('\r') +
                            tr("本次运行的设置将不会保存。"),
                        tr("警告"), MsgIcon::Exclamation);
    // Whatever the loading left as defined file, working boxes and box states is cleared: which
    // boxes are there is for the search at the first activation to find out.
    ctx_.DefinedFile.clear();
    ctx_.WorkingBoxCount = 0;
    for (BoxParams& b : ctx_.BoxTable)
        b.Status = 0;
    ctx_.SelectedBoxPos = 0;

    // The grid must be set up before ChooseDisplayMode, which lays it out and writes to it.
    InitDataGrid(*grid_, ctx_);
    ChooseDisplayMode(0);
    sampling_->ResetForStartup(clock_.Now());
    ctx_.AutoSave = true;
    ctx_.CurveShown = false;

    ctx_.AppState = AppStateCode::NoFile;
    // The bar stays shut until the first search has ended; the callback in OnActivate opens it.
    Toolbar1_->setEnabled(false);
    SetStatusText(CompanyText());
    ctx_.DotString = settings_.DotString();
    (void)line_->RunAndWait([](BoxSession& s) { (void)OpenLink(s.link, s.panel); });
    // The splash window and the warnings above can make the window active while Startup is still
    // running. OnActivate starts no search until this is set, so the search never comes before the
    // attempt to open the link.
    startupDone_ = true;
}

void MainWindow::OnActivate() {
    if (FirstActivation_ && startupDone_) {
        // Cleared before the search starts, so that an activation during the search does not start
        // a second one.
        FirstActivation_ = false;
        (void)RunOnLine([](BoxSession& s) { StartupSearch(s); },
                        [this] {
                            Toolbar1_->setEnabled(true);
                            UpdateCommandState();
                            UpdateSampleFrames();
                            // The grid is laid out anew only if boxes were found. The report on an
                            // empty search needs an open link, since without one no box could have
                            // answered.
                            if (ctx_.WorkingBoxCount > 0) {
                                ShowBoxStates();
                                RelayOut();
                            }
                            if (ctx_.LinkOpen) ReportEmptySearch();
                        });
    }
    ApplyFreshSampleRule();
}

// Applied on every activation, the first included, and independent of UpdateCommandState: a fresh
// sample disables the three entries and its absence enables them.
void MainWindow::ApplyFreshSampleRule() {
    for (const QString& name :
         {QStringLiteral("SaveAs"), QStringLiteral("FilePrint"), QStringLiteral("TransToText")})
        if (QAction* a = MenuItem(name)) a->setEnabled(!ctx_.FreshSampleFlag);
}

// The timer set in showEvent may fire after a normal activation has done the work, so the flag is
// tested again.
void MainWindow::RunPendingFirstActivation() {
    if (FirstActivation_) OnActivate();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends the same event when the window loses activation, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) OnActivate();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager the window may never be activated; the first showing
    // then stands in for the first activation.
    if (FirstActivation_) QTimer::singleShot(0, this, &MainWindow::RunPendingFirstActivation);
}

// The port lives in ctx_ while the program runs and is put back into the settings here, before
// they are written.
void MainWindow::SaveOnClose() {
    settings_.SetComPort(ctx_.ComPortNo);
    (void)settings_.Sync();
    SaveConfigOrTell();
}

void MainWindow::SaveConfigOrTell() {
    FileFault fault;
    if (!SaveConfig(ctx_, ConfigFilePath(ctx_), &fault))
        ShowMessageText(ConfigNotSavedText(ConfigFilePath(ctx_), fault), tr("警告"),
                        MsgIcon::Exclamation);
}

// A missing file passes without a word, as a loaded one does; any other status is reported, with
// the reason if there is one.
void MainWindow::ReportConfigLoad(ConfigStatus status, const FileFault& why) {
    if (status == ConfigStatus::Loaded || status == ConfigStatus::Missing) return;
    // A damaged file leaves the boxes with default parameters; without a word the
    // operator would balance and record with settings they never made.
    ShowMessageText(tr("配置文件已损坏，机箱参数已恢复为默认值:") + QLatin1Char('\r') +
                        QDir::toNativeSeparators(ConfigFilePath(ctx_)) + QLatin1Char('\r') +
                        (why.IsSet() ? FileFaultText(why) + QLatin1Char('\r') : QString()) +
                        tr("请检查各机箱和测点的参数设置。"),
                    tr("警告"), MsgIcon::Exclamation);
}

// Settings and configuration are saved even if the closing is then refused because work is going
// on. Otherwise the line is shut down first, and the other visible top-level windows are closed
// from the last in the list to the first.
void MainWindow::closeEvent(QCloseEvent* event) {
    SaveOnClose();
    if (ctx_.BusyFlag || line_->Busy()) {
        event->ignore();
        return;
    }
    line_->Shutdown();
    const QList<QWidget*> tops = QApplication::topLevelWidgets();
    for (auto it = tops.crbegin(); it != tops.crend(); ++it)
        if (*it != this && (*it)->isVisible()) (*it)->close();
    event->accept();
}

// Does not go through closeEvent: it saves the configuration itself and ends the event loop
// without asking whether the line is busy.
void MainWindow::ExitCommand() {
    SaveConfigOrTell();
    // Anything still waiting on the boxes gives up at once; then the boxes go back to
    // local work and the port is closed.
    line_->Shutdown();
    QCoreApplication::exit(0);
}

void MainWindow::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
    // Draws at once. Startup blocks on the line right after setting this text, and an ordinary
    // update would wait for the event loop.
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

// Goes through panel_, so a panel set with SetPanel gets these messages as well. There is only an
// OK button, and the answer is dropped.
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
