// The menus and the toolbar of the main window, and the routing of toolbar keys.

#include <QAction>
#include <QActionGroup>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "command_state.h"
#include "export_commands.h"
#include "line_diagnosis_dialog.h"
#include "link/journal.h"
#include "main_window.h"
#include "model/app_context.h"
#include "model/settings_store.h"

namespace zt {
namespace {

// One button of the bar. The key names the action and is what RunToolbarKey compares, the tip is
// shown through tr(), and the icon is the bare name of an svg resource. A null run means that
// RunToolbarKey handles the key itself before it searches the table; a new entry with a null run
// and no such branch would do nothing.
struct ToolButtonDef {
    const char* key;
    const char* tip;
    const char* icon;
    void (MainWindow::*run)();
};

// The nineteen buttons in their order on the bar; the four display modes and ShowGraph
// are handled apart because they carry a pressed state.
const ToolButtonDef kToolButtons[] = {
    {"NewFile", QT_TRANSLATE_NOOP("zt::MainWindow", "新的测试"), "new_file",
     &MainWindow::NewFileCommand},
    {"ContinueTest", QT_TRANSLATE_NOOP("zt::MainWindow", "继续测试"), "continue_test",
     &MainWindow::ContinueTestCommand},
    {"OpenData", QT_TRANSLATE_NOOP("zt::MainWindow", "打开文件"), "open_data",
     &MainWindow::OpenFileCommand},
    {"PrntData", QT_TRANSLATE_NOOP("zt::MainWindow", "打印数据"), "print_data", nullptr},
    {"Parameter", QT_TRANSLATE_NOOP("zt::MainWindow", "参数设置"), "parameter", nullptr},
    {"FindJH", QT_TRANSLATE_NOOP("zt::MainWindow", "查找机箱"), "find_boxes",
     &MainWindow::FindBoxesCommand},
    {"Balance", QT_TRANSLATE_NOOP("zt::MainWindow", "平衡采集箱"), "balance",
     &MainWindow::BalanceCommand},
    {"SendDown", QT_TRANSLATE_NOOP("zt::MainWindow", "恢复平衡状态"), "send_down",
     &MainWindow::SendDownCommand},
    {"ShowStrain", QT_TRANSLATE_NOOP("zt::MainWindow", "显示微应变"), "show_strain", nullptr},
    {"ShowStress", QT_TRANSLATE_NOOP("zt::MainWindow", "显示应力"), "show_stress", nullptr},
    {"ShowFlower", QT_TRANSLATE_NOOP("zt::MainWindow", "显示应变花"), "show_rosette", nullptr},
    {"ShowMeasure", QT_TRANSLATE_NOOP("zt::MainWindow", "显示测量值"), "show_measure", nullptr},
    {"ShowGraph", QT_TRANSLATE_NOOP("zt::MainWindow", "显示曲线"), "show_graph",
     &MainWindow::ToggleCurve},
    {"DataFirst", QT_TRANSLATE_NOOP("zt::MainWindow", "首批数据"), "data_first",
     &MainWindow::FirstSampleCommand},
    {"DataUp", QT_TRANSLATE_NOOP("zt::MainWindow", "前一次数据"), "data_up",
     &MainWindow::PreviousSampleCommand},
    {"DataDn", QT_TRANSLATE_NOOP("zt::MainWindow", "后一次数据"), "data_down",
     &MainWindow::NextSampleCommand},
    {"DataEnd", QT_TRANSLATE_NOOP("zt::MainWindow", "末批数据"), "data_end",
     &MainWindow::LastSampleCommand},
    {"RecordDelete", QT_TRANSLATE_NOOP("zt::MainWindow", "删除当前记录"), "record_delete",
     &MainWindow::DeleteSampleCommand},
    {"ShowHelp", QT_TRANSLATE_NOOP("zt::MainWindow", "帮助"), "help", &MainWindow::HelpCommand},
};

// In upper case, because RunToolbarKey compares upper-cased keys. The position is the mode number
// given to ChooseDisplayMode, so the order must match DisplayModeCode and the four mode buttons in
// kToolButtons.
const char* const kModeKeys[4] = {"SHOWSTRAIN", "SHOWSTRESS", "SHOWFLOWER", "SHOWMEASURE"};

// Builds the names of numbered entries: "mnuRecentFile" with 2 gives "mnuRecentFile(2)". MenuItem
// finds an entry only by exactly this spelling.
QString Indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

}  // namespace

// Makes an entry owned by its menu and files it under its name for MenuItem. The name must be
// unique over all menus, since a second entry of the same name would take the first one's place in
// the lookup. With a null slot nothing is connected, and the caller or another object connects the
// returned or looked-up action.
QAction* MainWindow::AddItem(QMenu* menu, const QString& name, const QString& caption,
                             const QKeySequence& shortcut, void (MainWindow::*slot)()) {
    auto* a = new QAction(caption, menu);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    menu->addAction(a);
    if (slot) connect(a, &QAction::triggered, this, slot);
    menuItems_.insert(name, a);
    return a;
}

// The order of the calls is the order on the bar. The constructor runs this before BuildToolbar
// and BuildCentral, so the builders may use those widgets only inside handlers that run later.
void MainWindow::BuildMenus() {
    menuBar()->addMenu(BuildFileMenu());
    menuBar()->addMenu(BuildSetupMenu());
    menuBar()->addMenu(BuildOperateMenu());
    menuBar()->addMenu(BuildShowMenu());
    menuBar()->addMenu(BuildOptionsMenu());
    menuBar()->addMenu(BuildHelpMenu());
}

QMenu* MainWindow::BuildFileMenu() {
    auto* m = new QMenu(tr("文件(&F)"), this);
    m->setObjectName(QStringLiteral("MnuFile"));
    fileMenu_ = m;
    AddItem(m, "NewFile", tr("新建文件(&N)..."), {}, &MainWindow::NewFileCommand);
    AddItem(m, "ContinueFile", tr("继续测试(&C)..."), {}, &MainWindow::ContinueTestCommand);
    AddItem(m, "OpenFile", tr("打开文件(&O)..."), {}, &MainWindow::OpenFileCommand);
    m->addSeparator();
    AddItem(m, "SaveAs", tr("另存为..."), {}, &MainWindow::SaveAsCommand);
    m->addSeparator();
    auto* trans = new QMenu(tr("数据格式转换"), m);
    trans->setObjectName(QStringLiteral("TransToTextMenu"));
    QAction* transItem = m->addMenu(trans);
    transItem->setObjectName(QStringLiteral("TransToText"));
    // The submenu's own action does not pass through AddItem, so it is filed by hand.
    // ApplyFreshSampleRule looks it up by this name and shuts the whole submenu through it.
    menuItems_.insert(QStringLiteral("TransToText"), transItem);
    // No slot is given here because ExportCommands, which the constructor creates after the menus,
    // serves the export and print entries.
    AddItem(trans, Indexed("DataToText", 0), tr("本次采样数据(&B)"), {}, nullptr);
    AddItem(trans, Indexed("DataToText", 1), tr("所有采样数据(&A)"), {}, nullptr);
    m->addSeparator();
    AddItem(m, "PrinterSet", tr("打印机设置(&S)..."), {}, nullptr);
    AddItem(m, "FilePrint", tr("打印"), {}, nullptr);
    // Entry 0 is the separator above the recent files and entries 1 to 4 are the files. All five
    // start hidden; BuildRecentMenu shows those in use.
    mnuRecentFile_[0] = m->addSeparator();
    mnuRecentFile_[0]->setObjectName(Indexed("mnuRecentFile", 0));
    menuItems_.insert(mnuRecentFile_[0]->objectName(), mnuRecentFile_[0]);
    for (int k = 1; k <= 4; ++k) {
        QAction* a = AddItem(m, Indexed("mnuRecentFile", k), QString(), {}, nullptr);
        // k is captured by value. The handler runs long after the loop, when a reference to k
        // would point at nothing.
        connect(a, &QAction::triggered, this, [this, k] { OpenRecentFile(k); });
        mnuRecentFile_[static_cast<size_t>(k)] = a;
    }
    for (QAction* a : mnuRecentFile_)
        a->setVisible(false);
    m->addSeparator();
    AddItem(m, "ExitFile", tr("退出(&X)"), {}, &MainWindow::ExitCommand);
    return m;
}

// The four entries differ only in the number they pass to ParameterCommand, so a local table
// describes them. The toolbar's Parameter button passes 1, the same as the first entry here.
QMenu* MainWindow::BuildSetupMenu() {
    auto* m = new QMenu(tr("参数设置(&C)"), this);
    m->setObjectName(QStringLiteral("setup"));
    const struct {
        const char* name;
        const char* caption;
        const char* key;
        int command;
    } items[] = {{"jixcd", QT_TR_NOOP("机箱特性设置(&W)..."), "Ctrl+W", 1},
                 {"dianqsj", QT_TR_NOOP("电桥及试件参数(&B)..."), "Ctrl+B", 2},
                 {"cedtx", QT_TR_NOOP("测点特性设置(&C)..."), "Ctrl+C", 3},
                 {"yingbh", QT_TR_NOOP("应变花设置(&M)..."), "Ctrl+H", 4}};
    for (const auto& it : items) {
        QAction* a = AddItem(m, it.name, tr(it.caption), QKeySequence(it.key), nullptr);
        // Copied so that the handler holds the number itself: the table is a local of this method
        // and is gone when the entry is clicked.
        const int command = it.command;
        connect(a, &QAction::triggered, this, [this, command] { ParameterCommand(command); });
    }
    return m;
}

// These names are looked up apart from the toolbar's keys: "balance" here is found by MenuItem,
// "Balance" on the bar by ToolButton, and the case must match in each.
QMenu* MainWindow::BuildOperateMenu() {
    auto* m = new QMenu(tr("操作(&P)"), this);
    m->setObjectName(QStringLiteral("sample"));
    AddItem(m, "chazjx", tr("查找机箱(&F)"), QKeySequence(Qt::Key_F2),
            &MainWindow::FindBoxesCommand);
    m->addSeparator();
    AddItem(m, "balance", tr("平衡操作(&B)"), QKeySequence(Qt::Key_F3),
            &MainWindow::BalanceCommand);
    AddItem(m, "Senddown", tr("平衡结果下传(&D)"), {}, &MainWindow::SendDownCommand);
    return m;
}

QMenu* MainWindow::BuildShowMenu() {
    auto* m = new QMenu(tr("显示(&D)"), this);
    m->setObjectName(QStringLiteral("mnuShow"));
    // Kept because the data grid opens this same menu on a right click.
    mnuShow_ = m;
    const char* modes[4] = {QT_TR_NOOP("显示应变"), QT_TR_NOOP("显示应力"),
                            QT_TR_NOOP("显示应变花"), QT_TR_NOOP("显示测量值")};
    for (int i = 0; i < 4; ++i) {
        QAction* a = AddItem(m, Indexed("ShowContents", i), tr(modes[i]), {}, nullptr);
        // The entries are checkable but in no action group, so Qt would let several be ticked at
        // once; ChooseDisplayMode unticks the old one and ticks the new.
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { ChooseDisplayMode(i); });
        ShowContents_[static_cast<size_t>(i)] = a;
    }
    m->addSeparator();
    // Checkable, so a click changes the tick by itself, besides running ToggleCurve.
    AddItem(m, "ShowGraph", tr("显示曲线..."), {}, &MainWindow::ToggleCurve)->setCheckable(true);
    m->addSeparator();
    AddItem(m, "ShowFirstData", tr("首批次数据(&F)"), QKeySequence(QStringLiteral("Ctrl+F")),
            &MainWindow::FirstSampleCommand);
    AddItem(m, "shangy", tr("前一次数据(&U)"), QKeySequence(QStringLiteral("Ctrl+U")),
            &MainWindow::PreviousSampleCommand);
    AddItem(m, "xiay", tr("后一次数据(&D)"), QKeySequence(QStringLiteral("Ctrl+D")),
            &MainWindow::NextSampleCommand);
    AddItem(m, "ShowEndData", tr("末批次数据(&E)"), QKeySequence(QStringLiteral("Ctrl+E")),
            &MainWindow::LastSampleCommand);
    m->addSeparator();
    AddItem(m, "DelRecrd", tr("删除当前数据(&R)"), {}, &MainWindow::DeleteSampleCommand);
    m->addSeparator();
    AddItem(m, "SampMesg", tr("采样信息(&M)"), {}, &MainWindow::SampleInfoCommand);
    return m;
}

QMenu* MainWindow::BuildOptionsMenu() {
    auto* m = new QMenu(tr("选项(&O)"), this);
    m->setObjectName(QStringLiteral("Optional"));
    QAction* tools = AddItem(m, "gongju", tr("工具栏(&T)"), {}, nullptr);
    QAction* status = AddItem(m, "Statu", tr("状态栏(&S)"), {}, nullptr);
    // Both bars are shown at the start, so both ticks are set.
    for (QAction* a : {tools, status}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    // Connected only after the ticks are set. The toolbar is not built yet at this point, and
    // setChecked(true) would otherwise run this handler on a Toolbar1_ that does not exist.
    connect(tools, &QAction::toggled, this, [this](bool on) { Toolbar1_->setVisible(on); });
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
    m->addMenu(BuildLanguageMenu(m));
    QAction* diagnose = AddItem(m, "LineDiagnose", tr("线路诊断(&D)..."), {}, nullptr);
    // The journal's path is worked out at the click, so the dialog follows the test file then in
    // use. It is shown without blocking the window, hence the heap object that deletes itself on
    // closing; otherwise every opened dialog would stay in memory until the window goes. A further
    // click opens another dialog.
    connect(diagnose, &QAction::triggered, this, [this] {
        auto* dlg = new LineDiagnosisDialog(JournalPathFor(ctx_.TestFileName), this);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->show();
    });
    return m;
}

QMenu* MainWindow::BuildHelpMenu() {
    auto* m = new QMenu(tr("帮助(&H)"), this);
    m->setObjectName(QStringLiteral("MnuHelp"));
    AddItem(m, "shiysm", tr("使用帮助(&I)"), QKeySequence(Qt::Key_F1), &MainWindow::HelpCommand);
    m->addSeparator();
    AddItem(m, "about", tr("关于(&A)"), QKeySequence(QStringLiteral("Ctrl+A")),
            &MainWindow::AboutCommand);
    return m;
}

// Makes one action per table entry, in table order, and files it under its key for ToolButton.
// Every button reports to RunToolbarKey with its key instead of being connected to its method, so
// entries without a method work the same way.
void MainWindow::BuildToolbar() {
    Toolbar1_ = addToolBar(tr("工具栏"));
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setMovable(false);
    Toolbar1_->setIconSize(QSize(24, 24));
    // The exclusive group keeps one display mode pressed: checking a button in it releases the one
    // before.
    modeButtons_ = new QActionGroup(Toolbar1_);
    modeButtons_->setExclusive(true);
    for (const ToolButtonDef& def : kToolButtons) {
        const QString key = QString::fromLatin1(def.key);
        // The icon name becomes a resource path: "open_data" gives ":/zt4610/icons/open_data.svg".
        auto* a = new QAction(
            QIcon(QStringLiteral(":/zt4610/icons/%1.svg").arg(QString::fromLatin1(def.icon))),
            tr(def.tip), Toolbar1_);
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(tr(def.tip));
        Toolbar1_->addAction(a);
        toolButtons_.insert(key, a);
        connect(a, &QAction::triggered, this, [this, key] { RunToolbarKey(key); });
        // The curve button switches on and off by itself, so it stays outside the group of the
        // modes.
        if (key == QLatin1String("ShowGraph")) a->setCheckable(true);
        // Picks the four display modes by their prefix. A new key that begins with "Show" would
        // join the exclusive group as well, unless it is excluded here like ShowGraph and
        // ShowHelp.
        if (key.startsWith(QLatin1String("Show")) && key != QLatin1String("ShowGraph") &&
            key != QLatin1String("ShowHelp")) {
            a->setCheckable(true);
            modeButtons_->addAction(a);
        }
        // The button is already on the bar, so the separator comes after it. These keys end the
        // groups of the bar.
        if (key == QLatin1String("OpenData") || key == QLatin1String("SendDown") ||
            key == QLatin1String("ShowMeasure") || key == QLatin1String("ShowGraph") ||
            key == QLatin1String("RecordDelete"))
            Toolbar1_->addSeparator();
    }
}

// Finds the command for a key regardless of case. The modes, PARAMETER and PRNTDATA come first
// because their table entries hold no method; the table serves the rest. "ShowFlower" becomes
// "SHOWFLOWER", matches position 2 and calls ChooseDisplayMode(2). An unknown key does nothing.
void MainWindow::RunToolbarKey(const QString& key) {
    const QString k = key.toUpper();
    for (int i = 0; i < 4; ++i)
        if (k == QLatin1String(kModeKeys[i])) return ChooseDisplayMode(i);
    if (k == QLatin1String("PARAMETER")) return ParameterCommand(1);
    if (k == QLatin1String("PRNTDATA")) {
        // Not through the menu item: after a single pass the activation rule disables
        // "打印" in the menu while the key, enabled by its own rule, still prints.
        if (auto* print = findChild<ExportCommands*>()) print->PrintCommand();
        return;
    }
    for (const ToolButtonDef& def : kToolButtons)
        if (def.run && k == QString::fromLatin1(def.key).toUpper()) return (this->*def.run)();
}

// Gives null for a name that was never filed, so callers test the result before using it.
QAction* MainWindow::MenuItem(const QString& objectName) const {
    return menuItems_.value(objectName, nullptr);
}

QAction* MainWindow::ToolButton(const QString& key) const {
    return toolButtons_.value(key, nullptr);
}

// Carries the states computed from ctx_ over to the menus and the bar. Names without an action are
// passed over, and actions that the states do not mention keep their state. It needs the toolbar
// to be built. Nothing calls it on a change of ctx_: code that changes what the rules depend on
// has to call it afterwards.
void MainWindow::UpdateCommandState() {
    const CommandStates states = ComputeCommandState(ctx_);
    for (auto it = states.menu.cbegin(); it != states.menu.cend(); ++it)
        if (QAction* a = MenuItem(it.key())) a->setEnabled(it.value());
    for (auto it = states.toolbar.cbegin(); it != states.toolbar.cend(); ++it)
        if (QAction* a = ToolButton(it.key())) a->setEnabled(it.value());
    Toolbar1_->update();
    const int mode = static_cast<int>(ctx_.DisplayMode);
    // The mode buttons begin at index 8 of kToolButtons: mode 2 gives entry 10, ShowFlower. A
    // button added or removed before ShowStrain shifts this, and the 8 must change with it.
    // Checking one button releases the others through the group, and as setChecked does not emit
    // triggered, no command runs.
    if (QAction* a = ToolButton(QString::fromLatin1(kToolButtons[8 + mode].key)))
        a->setChecked(true);
    // Used without a null test, so the key ShowGraph has to stay in the table. The click has
    // already flipped the button; this sets it to what ctx_ really says.
    ToolButton(QStringLiteral("ShowGraph"))->setChecked(ctx_.CurveShown);
}

// Puts file k - 1 of the stored list into entry k. With two files, entries 1 and 2 show them,
// while 3 and 4 lose their path and are hidden. Files past the fourth are not shown.
void MainWindow::BuildRecentMenu() {
    const QStringList files = settings_.RecentFiles();
    for (int k = 1; k <= 4; ++k) {
        QAction* a = mnuRecentFile_[static_cast<size_t>(k)];
        const bool used = k <= files.size() && !files[k - 1].isEmpty();
        const QString path = used ? files[k - 1] : QString();
        a->setData(path);
        // A single & in a menu text marks the shortcut letter and is not drawn, so it is doubled:
        // "R&D.dat" is set as "R&&D.dat". The action's data keeps the path unchanged.
        a->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        a->setVisible(used);
    }
    // The separator shows only if there is a first file to stand under it.
    mnuRecentFile_[0]->setVisible(!files.isEmpty() && !files.first().isEmpty());
}

}  // namespace zt
