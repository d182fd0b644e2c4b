// The File menu: new test, open, recent files, continue a test, save as.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <utility>

#include "main_window.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/test_file_backup.h"
#include "measure/test_file_writer.h"
#include "modal_dialogs.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/config_file.h"
#include "model/file_kind.h"
#include "model/settings_store.h"
#include "model/test_file.h"
#include "sampling_panel.h"

namespace zt {
namespace {

// What follows the last folder separator; names from old files use backslashes.
QString NameAfterLastSeparator(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.mid(cut + 1);
}

}  // namespace

void MainWindow::NewFileCommand() {
    if (ctx_.AppState == AppStateCode::Browsing) {
        ShowMessageText(tr("目前处于打开文件状态,请先执行查找机箱操作!"), tr("操作提示"),
                        MsgIcon::Information);
        return;
    }
    if (ctx_.WorkingBoxCount == 0) {
        ShowMessageText(tr("未发现任何采集箱,请先执行查找机箱操作!"), tr("操作提示"),
                        MsgIcon::Information);
        return;
    }
    if (line_->Busy()) return;
    const QString chosen = dialogs_->AskTestFileName(this, false, tr("建立新的测试文件"));
    ctx_.DefinedFile = chosen;
    if (chosen.isEmpty()) return;
    // The configuration file keeps the name in GBK: one it cannot hold would name another
    // file at the next start.
    if (!PathStorable(chosen)) {
        ctx_.DefinedFile.clear();
        return;
    }
    // The header goes into the chosen file only once it is free: a file of someone else,
    // or a test with samples, is asked about and backed up first (a header written over
    // it would leave the samples behind a count of 0, for the balance to drop unasked),
    // and a folder or device is refused.
    auto cleared = std::make_shared<bool>(false);
    (void)RunOnLine(
        [chosen, cleared](BoxSession& s) {
            *cleared = ClearTestFile(s, chosen) == TestFileReset::Ready;
        },
        [this, chosen, cleared] {
            if (*cleared)
                StartNewTestFile();
            else
                ctx_.DefinedFile.clear();  // kept or refused: no test in it
        });
}

void MainWindow::StartNewTestFile() {
    SaveAsName_ = NameAfterLastSeparator(ctx_.DefinedFile);
    ctx_.TestFileName = ctx_.DefinedFile;
    SetCaption(FileCaption());
    ctx_.SampleCount = 0;
    ctx_.CurrentSampleNo = 0;
    ctx_.AppState = AppStateCode::Recording;
    ctx_.SelectedBoxPos = 0;
    UpdateSampleFrames();
    SetFlxGrdContents();
    SetSampleInfo(tr("采样时间:") + tr("      采样描述:"));
    // The line thread took the file for this program as it cleared it. A header that
    // cannot be written is not told here: the balance of the new test writes it again
    // and says so.
    (void)TellWriterRefusal(*panel_, ctx_.WriteHeader(ctx_).heldBy);
    UpdateCommandState();
}

void MainWindow::OpenFileCommand() {
    ctx_.DefinedFile = dialogs_->AskTestFileName(this, true, tr("打开测试数据文件"));
    if (ctx_.DefinedFile.isEmpty()) return;
    OpenDefinedFile();
}

void MainWindow::OpenDefinedFile() {
    ctx_.TestFileName = ctx_.DefinedFile;
    ReadAndOpen();
}

void MainWindow::ReadAndOpen() {
    FileFault fault;
    const TestFileStatus st = ReadTestHeader(ctx_, ctx_.TestFileName, &fault);
    if (st == TestFileStatus::Ok) OpenFileProcess();
    // The system's reason with the message: a folder, a device, no right to read it.
    if (st == TestFileStatus::ReadError)
        ShowMessageText(tr("读文件错误！") +
                            (fault.IsSet() ? QLatin1Char('\r') + FileFaultText(fault) : QString()),
                        QString(), MsgIcon::Information);
}

bool MainWindow::PathStorable(const QString& path) {
    const StorablePath check = CheckStorablePath(path);
    if (check == StorablePath::Ok) return true;
    ShowMessageText(StorablePathText(QDir::toNativeSeparators(path), check), tr("警告"),
                    MsgIcon::Exclamation);
    return false;
}

void MainWindow::OpenFileFromOutside(const QString& path) {
    // What the open command would refuse now (a search or a timed run on the line, or the
    // start-up search still to come) waits until the window is idle again.
    const QAction* open = MenuItem(QStringLiteral("OpenFile"));
    if (!startupDone_ || FirstActivation_ || line_->Busy() || !open || !open->isEnabled()) {
        pendingFile_ = path;
        return;
    }
    pendingFile_.clear();
    // The open dialog takes only an existing file; a name from outside may be anything.
    if (!QFileInfo(path).isFile()) {
        ShowMessageText(
            tr("指定的文件已不存在，无法打开") + QLatin1Char('\r') + QDir::toNativeSeparators(path),
            QString(), MsgIcon::Exclamation);
        return;
    }
    // As the dialog leaves it: the file's folder is where the next dialog starts.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    ctx_.DefinedFile = QFileInfo(path).absoluteFilePath();
    OpenDefinedFile();
}

void MainWindow::OpenPendingFile() {
    if (!pendingFile_.isEmpty()) OpenFileFromOutside(std::exchange(pendingFile_, QString()));
}

void MainWindow::OpenRecentFile(int k) {
    // The entries stay available during a timed run, which goes on appending to
    // TestFileName: adopting another file then would put its passes into that file.
    if (k < 1 || k > 4 || ctx_.BusyFlag) return;
    const QString path = mnuRecentFile_[static_cast<size_t>(k)]->data().toString();
    if (path.isEmpty()) return;
    if (!QFileInfo::exists(path)) {
        ShowMessageText(tr("指定的文件已不存在，无法打开"), QString(), MsgIcon::Exclamation);
        settings_.RemoveRecent(path);
        BuildRecentMenu();
        return;
    }
    SaveAsName_ = NameAfterLastSeparator(path);
    ctx_.TestFileName = path;
    ReadAndOpen();
}

void MainWindow::OpenFileProcess() {
    SetCaption(FileCaption());
    if (ctx_.SampleCount == 0) {
        ShowMessageText(tr("该文件为空，无任何采样数据！"), QString(), MsgIcon::Critical);
        return;
    }
    ctx_.WorkingBoxCount = BuildWorkingList(ctx_);
    RelayOut();
    ctx_.SelectedBoxPos = 0;
    ctx_.AppState = AppStateCode::Browsing;
    UpdateSampleFrames();
    ctx_.CurrentSampleNo = ctx_.SampleCount;
    const QStringList notes = LoadSampleNotes(ctx_, ctx_.TestFileName);
    if (!notes.isEmpty()) sampling_->SetDescriptions(notes, static_cast<int>(notes.size()) - 1);
    ShowStoredSample(ctx_.CurrentSampleNo);
    SetSamplingControls(static_cast<int>(ctx_.AppState));
    settings_.AddRecent(ctx_.TestFileName);
    BuildRecentMenu();
    UpdateCommandState();
}

void MainWindow::ContinueTestCommand() {
    if (ctx_.AppState != AppStateCode::Browsing) {
        ShowMessageText(tr("未打开任何工程，操作无效!"), tr("警告"), MsgIcon::Information);
        return;
    }
    if (line_->Busy()) return;
    auto code = std::make_shared<int>(0);
    (void)RunOnLine([code](BoxSession& s) { *code = CheckBoxStates(s); },
                    [this, code] {
                        if (*code == 1) ContinueCheckedTest();
                    });
}

void MainWindow::ContinueCheckedTest() {
    ShowMessageText(tr("机箱号检查通过，如需继续测试，请执行平衡下传操作!"), tr("继续测试操作提示"),
                    MsgIcon::Information);
    ctx_.AppState = AppStateCode::Recording;
    ShowBoxStates();
    // The test goes on in the file on show. A file opened from the recent-files list left
    // DefinedFile naming another file (or none), into which the passes would otherwise go.
    ctx_.DefinedFile = ctx_.TestFileName;
    SetCaption(FileCaption());
    UpdateSampleFrames();
    SetSamplingControls(static_cast<int>(ctx_.AppState));
    sampling_->ClearDescriptions();
    UpdateCommandState();
}

void MainWindow::SaveAsCommand() {
    for (;;) {
        const QString target = dialogs_->AskSaveAsName(this, SaveAsName_);
        if (target.isEmpty()) return;
        FileFault fault;
        SaveAsStatus saved = ctx_.SaveAs(target, false, &fault);
        if (saved == SaveAsStatus::SameFile) {
            ShowMessageText(tr("文件不能覆盖自身！"), tr("警告"), MsgIcon::Critical);
            return;
        }
        if (saved == SaveAsStatus::TargetExists) {
            const MsgAnswer a =
                panel_->ShowMessage({tr("文件已存在，是否覆盖？"), tr("文件覆盖提示信息"),
                                     MsgIcon::Question, MsgButtons::OkCancel, MsgAnswer::Cancel});
            if (a != MsgAnswer::Ok) continue;
            saved = ctx_.SaveAs(target, true, &fault);
        }
        // The system's reason with the message: a folder or device of that name, no right.
        if (saved == SaveAsStatus::Failed)
            ShowMessageText(
                tr("磁盘错误，请检查！") +
                    (fault.IsSet() ? QLatin1Char('\r') + FileFaultText(fault) : QString()),
                QString(), MsgIcon::Information);
        return;
    }
}

}  // namespace zt
