// How the window shows what the operations on the line report: each event's values go
// into the window's own view (its blocks, the sample on show) and are shown from there;
// nothing here reads the operation's state.

#include <QLabel>

#include "grid_marks.h"
#include "lamp_grid.h"
#include "main_window.h"
#include "model/app_context.h"
#include "sampling_panel.h"
#include "ui/common/flex_grid.h"
#include "ui/curves/curves_entry.h"

namespace zt {

void MainWindow::ConnectLine() {
    LineThread* line = line_.get();
    connect(line, &LineThread::sampleButtonChanged, sampling_,
            &SamplingPanel::SetSampleButtonEnabled);
    connect(line, &LineThread::commandStateChanged, this, [this] { UpdateCommandState(); });
    connect(line, &LineThread::browsingClosed, sampling_, &SamplingPanel::ClearDescriptions);
    connect(line, &LineThread::boxesChanged, this, &MainWindow::ShowBoxesFound);
    connect(line, &LineThread::balanced, this, &MainWindow::ShowBalance);
    connect(line, &LineThread::passOnShow, this, &MainWindow::ShowPass);
    connect(line, &LineThread::passFinished, this, &MainWindow::TakeFinishedPass);
    connect(line, &LineThread::timedRunChanged, this, &MainWindow::ShowTimedRun);
    connect(line, &LineThread::samplingEnded, this, &MainWindow::EndSampling);
}

void MainWindow::ShowBoxesFound(const BoxesFound& found) {
    switch (found.change) {
        case BoxChange::WorkingList:
            UpdateSampleFrames();
            return;
        case BoxChange::Searched:
            SetFlxGrdContents();
            break;
        case BoxChange::States:
            break;
    }
    lamps_->ShowBoxStates(found.boxes);
}

void MainWindow::ShowBalance(const BalanceShown& balance) {
    ctx_.SampleBlocks = balance.blocks;
    if (balance.showValues)
        ShowSampleValues();
    else
        ShowBalanceStates(balance.stateRows);
    if (!balance.caption.isEmpty()) SetSampleInfo(balance.caption);
    lamps_->ShowBoxStates(balance.boxes);
}

// The balance states take the place of the pass shown, and of its alarms.
void MainWindow::ShowBalanceStates(const QList<QStringList>& rows) {
    ClearAlarmMarks(*grid_);
    alarmPanel_->clear();
    for (int i = 0; i < rows.size(); ++i)
        for (int j = 0; j < rows[i].size(); ++j)
            grid_->SetTextMatrix(i + 1, j + 1, rows[i][j]);
}

void MainWindow::ShowPass(const PassShown& pass) {
    ctx_.SampleBlocks = pass.blocks;
    ctx_.CurrentSampleNo = pass.sampleNo;
    ShowSampleValues();
    if (!pass.caption.isEmpty()) SetSampleInfo(pass.caption);
    // The curve buffer holds stored passes only. The curve window is asked now, not when
    // the operation started: one opened while the pass waited on the line takes it too.
    if (!pass.stored || !ctx_.CurveShown) return;
    if (FrmGraph* g = CurveWindow()) {
        g->AppendCurvePoint();
        g->Draw();
    }
}

// A pass stored after it was shown (on the operator's word) becomes the sample on show.
void MainWindow::TakeFinishedPass(const PassReport& report) {
    if (report.stored) ctx_.CurrentSampleNo = report.sampleNo;
}

void MainWindow::ShowTimedRun(const TimedRunState& state) {
    using Phase = TimedRunState::Phase;
    switch (state.phase) {
        case Phase::Planned:
            if (!state.averageText.isEmpty()) sampling_->SetAverageText(state.averageText);
            return;
        case Phase::Refused:
            sampling_->FocusAverage();
            return;
        case Phase::Started:
            ShowStopButton(true);
            sampling_->SetTimedParametersEnabled(false);
            if (!state.countText.isEmpty()) sampling_->SetCountText(state.countText);
            return;
        case Phase::Ended:
            sampling_->SetTimedParametersEnabled(true);
            ShowStopButton(false);
            return;
    }
}

void MainWindow::EndSampling(bool passesStored) {
    // The window's own CurveShown: a curve window opened while the command ran is drawn
    // as well.
    if (FrmGraph* g = CurveWindow(); g && ctx_.CurveShown && passesStored) g->Draw();
    OnActivate();
}

}  // namespace zt
