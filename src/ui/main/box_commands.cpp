// The commands that work on the boxes: search, balance, balance download and sampling.

#include "link/box_session.h"
#include "link/discovery.h"
#include "main_window.h"
#include "measure/balance.h"
#include "measure/balance_download.h"
#include "measure/sample_command.h"
#include "modal_dialogs.h"
#include "model/app_context.h"
#include "sampling_panel.h"

namespace zt {

void MainWindow::FindBoxesCommand() {
    if (ctx_.BusyFlag) return;
    BoxSession s = Session();
    if (FindBoxes(s)) {
        SetFlxGrdContents();
        ShowBoxStates();
    }
    UpdateSampleFrames();
    UpdateCommandState();
}

void MainWindow::BalanceCommand() {
    if (ctx_.BusyFlag) return;
    const std::optional<BalanceOptions> options = dialogs_->AskBalanceOptions(this);
    BoxSession s = Session();
    (void)zt::BalanceCommand(s, options);
    UpdateCommandState();
}

void MainWindow::SendDownCommand() {
    if (ctx_.BusyFlag) return;
    BoxSession s = Session();
    (void)BalanceDownload(s);
    UpdateSampleFrames();
    UpdateCommandState();
}

void MainWindow::SampleCommand() {
    if (ctx_.BusyFlag) return;
    BoxSession s = Session();
    // The command ends with the activation handling, whose rule for save-as, print and
    // export must have the last word.
    (void)zt::SampleCommand(s, sampling_->Values());
}

}  // namespace zt
