#pragma once
// MDIForm1, the main window: menus and toolbar, the data grid on the left, the lamps and
// the sampling panel on the right, and the commands that tie them to the boxes and files.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "link/transport.h"
#include "measure/line_thread.h"
#include "measure/operator_panel.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;

namespace zt {

struct AppContext;
enum class ConfigStatus;
struct FileFault;
struct BoxSession;
class Clock;
class FlexGrid;
class FrmGraph;
class HelpWindow;
class LampGrid;
class MessageLog;
class ModalDialogs;
class SamplingPanel;
class SettingsStore;
class WaitBox;
class WindowPanel;

struct MainServices {
    SettingsStore& settings;
    // The window's clock: what it shows and stores as now. With a transport factory the
    // line thread makes a clock of its own for the line's waits.
    Clock& clock;
    // Tests: the operations run on the window thread, on this transport and clock.
    Transport* transport = nullptr;
    ModalDialogs* dialogs = nullptr;  // null: the real dialogs
    bool showSplash = true;
    // The program: the operations run on a line thread, which makes its transport with
    // this (and port dialogs make one to try a port); then transport stays null.
    LineThread::TransportFactory makeTransport{};
};

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(AppContext& ctx, MainServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up of the window in its fixed order, up to opening the port.
    void Startup();
    // What every activation does; the first one searches the boxes.
    void OnActivate();

    // Where messages, waits and port dialogs go. Tests put a recorder in front of the
    // window's own panel; the recorder forwards what it does not answer itself. The
    // operations' results come as the line's signals instead (operation_views.cpp).
    [[nodiscard]] OperatorPanel& Panel() { return *panel_; }
    [[nodiscard]] OperatorPanel& WidgetPanel();
    void SetPanel(OperatorPanel* panel);

    [[nodiscard]] AppContext& Context() { return ctx_; }
    [[nodiscard]] LineThread& Line() { return *line_; }
    [[nodiscard]] FlexGrid* Grid() const { return grid_; }
    [[nodiscard]] LampGrid* Lamps() const { return lamps_; }
    [[nodiscard]] SamplingPanel* Sampling() const { return sampling_; }
    [[nodiscard]] WaitBox* Wait() const { return waitBox_; }
    [[nodiscard]] MessageLog* Messages() const { return messageLog_; }
    [[nodiscard]] QToolBar* Toolbar() const { return Toolbar1_; }
    [[nodiscard]] QAction* MenuItem(const QString& objectName) const;
    [[nodiscard]] QAction* ToolButton(const QString& key) const;
    [[nodiscard]] QString StatusText() const;
    [[nodiscard]] QString WindowCaption() const;
    // LblCaption: the sample information above the grid.
    [[nodiscard]] QString CaptionText() const;
    [[nodiscard]] QString ContentsText() const;

    // The main window's public procedures.
    void UpdateCommandState();
    void SetFlxGrdContents();
    void WriteRowLabels();
    void SetShowContentsInformation();
    void ShowStoredSample(int n);
    void ShowSampleValues();
    void ShowSampleCaption();
    void ShowBoxStates();
    void UpdateSampleFrames();
    void SetSamplingControls(int state);
    void ShowStopButton(bool show);
    // The grid shows the balance state per point instead of values: one row of ten texts
    // per working box, in list order.
    void ShowBalanceStates(const QList<QStringList>& rows);
    void SetStatusText(const QString& text);
    void SetCaption(const QString& text);
    void SetSampleInfo(const QString& text);
    // The Resize handling, also run by the commands to refresh the window.
    void RelayOut();

    // Commands, by menu item or toolbar key.
    void RunToolbarKey(const QString& key);
    void ChooseDisplayMode(int mode);
    void ToggleCurve();
    void NewFileCommand();
    void OpenFileCommand();
    // A file named on the command line or by a later start: opened as the open command
    // opens the file its dialog gave, once no box operation is in the way.
    void OpenFileFromOutside(const QString& path);
    void OpenRecentFile(int k);
    void ContinueTestCommand();
    void SaveAsCommand();
    void FirstSampleCommand();
    void PreviousSampleCommand();
    void NextSampleCommand();
    void LastSampleCommand();
    void ChooseDescription(int index);
    void DeleteSampleCommand();
    void SampleInfoCommand();
    void FindBoxesCommand();
    void BalanceCommand();
    void SendDownCommand();
    void SampleCommand();
    void ParameterCommand(int command);
    void HelpCommand();
    void AboutCommand();
    void ExitCommand();
    void GridDoubleClicked(int gridRow);
    [[nodiscard]] FrmGraph* CurveWindow() const;

    // The recent-files entries as the settings store holds them.
    void BuildRecentMenu();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class WindowPanel;

    // The line's events, shown from the values they carry.
    void ConnectLine();
    void ShowBoxesFound(const BoxesFound& found);
    void ShowBalance(const BalanceShown& balance);
    void ShowPass(const PassShown& pass);
    void TakeFinishedPass(const PassReport& report);
    void ShowTimedRun(const TimedRunState& state);
    void EndSampling(bool passesStored);

    void BuildMenus();
    QMenu* BuildFileMenu();
    QMenu* BuildSetupMenu();
    QMenu* BuildOperateMenu();
    QMenu* BuildShowMenu();
    QMenu* BuildOptionsMenu();
    QMenu* BuildLanguageMenu(QMenu* parent);
    QMenu* BuildHelpMenu();
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut, void (MainWindow::*slot)());
    void BuildToolbar();
    void BuildCentral();
    void PlaceViewGround();
    void ApplyFreshSampleRule();
    void OpenFileProcess();
    void OpenDefinedFile();
    void OpenPendingFile();
    void ContinueCheckedTest();
    void StartNewTestFile();
    void ReadAndOpen();
    [[nodiscard]] bool PathStorable(const QString& path);
    [[nodiscard]] QString FileCaption() const;
    // Runs a box operation on the line; after runs on the window thread once it ended.
    // False (nothing runs) while another one is running.
    bool RunOnLine(LineThread::Operation op, std::function<void()> after = {});
    // The transport a port dialog tries a port with.
    [[nodiscard]] Transport* ProbeTransport();
    // The status bar names the port when a search found no box.
    void ReportEmptySearch();
    void SaveOnClose();
    void SaveConfigOrTell();
    void ReportConfigLoad(ConfigStatus status, const FileFault& why);
    void ShowMessageText(const QString& text, const QString& title, MsgIcon icon);
    void RunPendingFirstActivation();
    void CurveWindowClosed();

    AppContext& ctx_;
    SettingsStore& settings_;
    Clock& clock_;
    Transport* transport_;
    LineThread::TransportFactory makeTransport_;
    std::unique_ptr<Transport> probeTransport_;
    std::unique_ptr<ModalDialogs> ownDialogs_;
    ModalDialogs* dialogs_;
    bool showSplash_;
    std::unique_ptr<LineThread> line_;
    std::unique_ptr<WindowPanel> windowPanel_;
    OperatorPanel* panel_ = nullptr;

    QHash<QString, QAction*> menuItems_;
    QHash<QString, QAction*> toolButtons_;
    QMenu* mnuShow_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    std::array<QAction*, 5> mnuRecentFile_{};
    std::array<QAction*, 4> ShowContents_{};
    QActionGroup* modeButtons_ = nullptr;
    QToolBar* Toolbar1_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QLabel* alarmPanel_ = nullptr;  // points in alarm in the pass shown

    QWidget* ViewGround_ = nullptr;
    QLabel* LblCaption_ = nullptr;
    QLabel* LblContents_ = nullptr;
    FlexGrid* grid_ = nullptr;
    QWidget* PanelControl_ = nullptr;
    LampGrid* lamps_ = nullptr;
    SamplingPanel* sampling_ = nullptr;
    QLabel* Picture2_ = nullptr;
    WaitBox* waitBox_ = nullptr;
    MessageLog* messageLog_ = nullptr;
    QPointer<HelpWindow> help_;
    QPointer<FrmGraph> graph_;

    bool FirstActivation_ = true;
    bool startupDone_ = false;
    QString SaveAsName_;
    QString pendingFile_;  // handed in while the open command was not available
    QString caption_;
};

// The caption of the window with no file in use; also the title of messages that have
// none of their own.
[[nodiscard]] QString MainCaption();
// The first status bar panel at rest.
[[nodiscard]] QString CompanyText();

}  // namespace zt
