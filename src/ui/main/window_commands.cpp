// The commands of the main window that open other windows: curves, parameters, help and
// the about box.

#include <QAction>

#include "about_box.h"
#include "help_window.h"
#include "main_window.h"
#include "model/app_context.h"
#include "splash_window.h"
#include "ui/curves/curves_entry.h"
#include "ui/params/params_entry.h"

namespace zt {

// Flips CurveShown and makes the menu item and the curve window follow it. Without a defined file
// the state stays as it was, and only the check mark is put back after the message.
void MainWindow::ToggleCurve() {
    if (ctx_.DefinedFile.isEmpty()) {
        ShowMessageText(tr("注意:未定义测试文件名称,数据未保存!") + QLatin1Char('\r') +
                            tr("不能进行图形方式显示!"),
                        tr("警告"), MsgIcon::Information);
        // The toolbar button toggled itself on the click; the state says otherwise.
        UpdateCommandState();
        MenuItem(QStringLiteral("ShowGraph"))->setChecked(ctx_.CurveShown);
        return;
    }
    ctx_.CurveShown = !ctx_.CurveShown;
    MenuItem(QStringLiteral("ShowGraph"))->setChecked(ctx_.CurveShown);
    if (ctx_.CurveShown) {
        // The window is created on the first opening and used again later, so Closed is connected
        // once for each window made.
        if (!graph_) {
            graph_ = new FrmGraph(ctx_, settings_, *panel_, this);
            connect(graph_, &FrmGraph::Closed, this, &MainWindow::CurveWindowClosed);
        }
        graph_->Open();
    } else if (graph_) {
        graph_->close();
    }
    UpdateCommandState();
}

// Brings state and check mark in line when the curve window is closed from its own side. After a
// close through ToggleCurve it merely sets the same false again.
void MainWindow::CurveWindowClosed() {
    ctx_.CurveShown = false;
    MenuItem(QStringLiteral("ShowGraph"))->setChecked(false);
    UpdateCommandState();
}

FrmGraph* MainWindow::CurveWindow() const {
    return graph_.data();
}

void MainWindow::ParameterCommand(int command) {
    // The command is dropped without a message while BusyFlag is set.
    if (ctx_.BusyFlag) return;
    const ParamCommandResult r =
        OpenParameterDialog(this, ctx_, settings_, *panel_, command, [this] { ShowBoxStates(); });
    // Runs after every dialog, whatever its result; only the new layout depends on what the dialog
    // reports.
    ApplyFreshSampleRule();
    if (r.relayout) RelayOut();
    UpdateCommandState();
}

void MainWindow::HelpCommand() {
    if (!help_) help_ = new HelpWindow(this);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void MainWindow::AboutCommand() {
    // Run blocks until the splash has closed, so the about box follows it and the two never show
    // together.
    SplashWindow::Run(this);
    ShowAboutBox(this);
}

}  // namespace zt
