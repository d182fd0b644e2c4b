#include "modal_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zt {
namespace {

// The description names the pattern already; the dialog shows only it, and matches both
// letter cases of the extension.
QString TestFileFilter() {
    return QObject::tr("数据文件（*.TST）") + QStringLiteral("(*.TST *.tst)");
}

// The chosen folder becomes the working folder, so the next dialog starts there.
QString Adopt(const QString& path) {
    if (!path.isEmpty()) QDir::setCurrent(QFileInfo(path).absolutePath());
    return path;
}

void SetUpForTestFiles(QFileDialog& dlg, const QString& title) {
    dlg.setWindowTitle(title);
    dlg.setDirectory(QDir::currentPath());
    dlg.setNameFilter(TestFileFilter());
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
}

}  // namespace

void SetUpTestFileDialog(QFileDialog& dlg, bool open, const QString& title) {
    SetUpForTestFiles(dlg, title);
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setOption(QFileDialog::DontUseNativeDialog, false);
    if (open) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setDefaultSuffix(QStringLiteral("TST"));
    }
    dlg.selectFile(QStringLiteral("*.TST"));
}

void SetUpSaveAsDialog(QFileDialog& dlg, const QString& initialName) {
    SetUpForTestFiles(dlg, QObject::tr("保存档案"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The command asks its own question before it replaces a file.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setDefaultSuffix(QStringLiteral("TST"));
    dlg.selectFile(initialName);
}

QString WidgetDialogs::AskTestFileName(QWidget* parent, bool open, const QString& title) {
    QFileDialog dlg(parent);
    SetUpTestFileDialog(dlg, open, title);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return Adopt(dlg.selectedFiles().first());
}

QString WidgetDialogs::AskSaveAsName(QWidget* parent, const QString& initialName) {
    QFileDialog dlg(parent);
    SetUpSaveAsDialog(dlg, initialName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return Adopt(dlg.selectedFiles().first());
}

std::optional<BalanceOptions> WidgetDialogs::AskBalanceOptions(QWidget* parent) {
    return BalanceDialog::Ask(parent);
}

}  // namespace zt
