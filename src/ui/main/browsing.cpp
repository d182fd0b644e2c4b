// Stepping through the stored samples of the test file, deleting one, and the summary.

#include <QStringList>

#include "compute/date_format.h"
#include "main_window.h"
#include "measure/test_file_writer.h"
#include "model/app_context.h"

namespace zt {

void MainWindow::FirstSampleCommand() {
    ctx_.CurrentSampleNo = 1;
    ShowStoredSample(ctx_.CurrentSampleNo);
    UpdateCommandState();
}

void MainWindow::PreviousSampleCommand() {
    if (ctx_.CurrentSampleNo >= 2) --ctx_.CurrentSampleNo;
    ShowStoredSample(ctx_.CurrentSampleNo);
    UpdateCommandState();
}

void MainWindow::NextSampleCommand() {
    if (ctx_.CurrentSampleNo + 1 <= ctx_.SampleCount) ++ctx_.CurrentSampleNo;
    ShowStoredSample(ctx_.CurrentSampleNo);
    UpdateCommandState();
}

void MainWindow::LastSampleCommand() {
    ctx_.CurrentSampleNo = ctx_.SampleCount;
    ShowStoredSample(ctx_.CurrentSampleNo);
    UpdateCommandState();
}

void MainWindow::ChooseDescription(int index) {
    if (ctx_.AppState != AppStateCode::Browsing) return;
    // The list is not rebuilt after a deletion; its last entries may name samples that
    // are no longer in the file, and those show nothing.
    if (index < 0 || index + 1 > ctx_.SampleCount) return;
    ctx_.CurrentSampleNo = index + 1;
    ShowStoredSample(ctx_.CurrentSampleNo);
    UpdateCommandState();
}

void MainWindow::DeleteSampleCommand() {
    // A timed run appends to the file between its waits; it is not rebuilt under it.
    if (ctx_.BusyFlag) return;
    const MsgAnswer a =
        panel_->ShowMessage({tr("该次采集数据被删除后，将不能再恢复") + QLatin1Char('\r') +
                                 tr("是否确定执行删除操作？"),
                             tr("操作提示"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No});
    if (a != MsgAnswer::Yes) return;
    const DocumentWrite<bool> deleted = ctx_.DeleteStored(ctx_, ctx_.CurrentSampleNo);
    if (TellWriterRefusal(*panel_, deleted.heldBy)) return;
    if (!deleted.status) {
        ShowMessageText(tr("删除记录时发生错误，不能执行删除操作！"), tr("操作提示"),
                        MsgIcon::Critical);
        return;
    }
    if (ctx_.SampleCount < ctx_.CurrentSampleNo) ctx_.CurrentSampleNo = ctx_.SampleCount;
    if (ctx_.SampleCount <= 0) {
        ctx_.CurrentSampleNo = 0;
        RelayOut();
    } else {
        ShowStoredSample(ctx_.CurrentSampleNo);
    }
    UpdateCommandState();
}

void MainWindow::SampleInfoCommand() {
    if (ctx_.TestFileName.isEmpty()) {
        ShowMessageText(tr("未定义数据文件名称！") + QLatin1Char('\r') + tr("得不到采样信息！"),
                        tr("警告"), MsgIcon::Information);
        return;
    }
    double first = 0;
    double last = 0;
    if (FileHasData(ctx_.TestFileName) && ctx_.WorkingBoxCount > 0) {
        // Read into blocks of its own: the sample on show stays in SampleBlocks.
        SampleBlockArray probe{};
        const size_t box = static_cast<size_t>(ctx_.WorkingBoxes[0] - 1);
        int n = 1;
        if (ctx_.ReadStored(ctx_, n, probe) == SampleReadStatus::Ok) first = probe[box].SampleTime;
        n = ctx_.SampleCount;
        if (n >= 1 && ctx_.ReadStored(ctx_, n, probe) == SampleReadStatus::Ok)
            last = probe[box].SampleTime;
    }
    const bool any = ctx_.SampleCount > 0;
    QStringList lines;
    lines << tr("保存数据文件名：") + ctx_.TestFileName
          << tr("共采样次数：") + QLatin1Char(' ') + QString::number(ctx_.SampleCount)
          << tr("平衡时间    :") + FormatOleDate(ctx_.BalanceTime, DatePattern::Slashed)
          << tr("首次采样时间:") + (any ? FormatOleDate(first, DatePattern::Slashed) : QString())
          << tr("末次采样时间:") + (any ? FormatOleDate(last, DatePattern::Slashed) : QString());
    ShowMessageText(lines.join(QLatin1Char('\r')), tr("采样信息"), MsgIcon::Information);
}

}  // namespace zt
