// The commands that work on the boxes: search, balance, balance download and sampling.
// Each starts its operation on the line and finishes on the window thread once it ended.

#include "main_window.h"
#include "measure/balance.h"
#include "measure/balance_download.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/sample_command.h"
#include "modal_dialogs.h"
#include "model/app_context.h"
#include "model/settings_store.h"
#include "sampling_panel.h"

namespace zt {

void MainWindow::FindBoxesCommand() {
    if (ctx_.BusyFlag || line_->Busy()) return;
    auto searched = std::make_shared<bool>(false);
    (void)RunOnLine([searched](BoxSession& s) { *searched = FindBoxes(s); },
                    [this, searched] {
                        if (*searched) {
                            SetFlxGrdContents();
                            ShowBoxStates();
                            ReportEmptySearch();
                        }
                        UpdateSampleFrames();
                        UpdateCommandState();
                    });
}

void MainWindow::ReportEmptySearch() {
    if (ctx_.WorkingBoxCount > 0) return;
    // Without a word the operator sees sixteen grey lamps and cannot tell a wrong port
    // from boxes that are switched off; the device says which port was asked.
    SetStatusText(tr("未发现任何机箱：COM%1（%2）无应答，请检查端口设置、连线和机箱电源。")
                      .arg(ctx_.ComPortNo)
                      .arg(settings_.PortDevice(ctx_.ComPortNo)));
}

void MainWindow::BalanceCommand() {
    if (ctx_.BusyFlag || line_->Busy()) return;
    const std::optional<BalanceOptions> options = dialogs_->AskBalanceOptions(this);
    (void)RunOnLine([options](BoxSession& s) { (void)zt::BalanceCommand(s, options); },
                    [this] { UpdateCommandState(); });
}

void MainWindow::SendDownCommand() {
    if (ctx_.BusyFlag || line_->Busy()) return;
    (void)RunOnLine([](BoxSession& s) { (void)BalanceDownload(s); },
                    [this] {
                        UpdateSampleFrames();
                        UpdateCommandState();
                    });
}

void MainWindow::SampleCommand() {
    if (ctx_.BusyFlag || line_->Busy()) return;
    // The command ends with the activation handling, whose rule for save-as, print and
    // export must have the last word.
    (void)RunOnLine(
        [request = sampling_->Values()](BoxSession& s) { (void)zt::SampleCommand(s, request); });
}

}  // namespace zt
