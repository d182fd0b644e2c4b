// The commands that work on the boxes: search, balance, balance download and sampling.

#include "data_grid.h"
#include "link/box_session.h"
#include "link/discovery.h"
#include "main_window.h"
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
}

void MainWindow::SendDownCommand() {
    if (ctx_.BusyFlag) return;
}

void MainWindow::SampleCommand() {
    if (ctx_.BusyFlag) return;
}

}  // namespace zt
