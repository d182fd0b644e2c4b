#pragma once
// The modal dialogs the main window's commands open, behind one seam so that widget tests
// answer them from a script instead of clicking at real dialogs.

#include <QString>
#include <optional>

#include "balance_dialog.h"

class QFileDialog;
class QWidget;

namespace zt {

class ModalDialogs {
  public:
    virtual ~ModalDialogs() = default;

    // The test file dialog of the file commands: an existing file (open) or a name in an
    // existing folder (save, asking before replacing). Empty when cancelled.
    virtual QString AskTestFileName(QWidget* parent, bool open, const QString& title) = 0;
    // The save dialog of "另存为...", which does not ask before replacing. Empty: cancelled.
    virtual QString AskSaveAsName(QWidget* parent, const QString& initialName) = 0;
    virtual std::optional<BalanceOptions> AskBalanceOptions(QWidget* parent) = 0;
};

// How the real dialogs are set up, for tests that look at them without running them.
void SetUpTestFileDialog(QFileDialog& dlg, bool open, const QString& title);
void SetUpSaveAsDialog(QFileDialog& dlg, const QString& initialName);

// The real dialogs.
class WidgetDialogs final : public ModalDialogs {
  public:
    QString AskTestFileName(QWidget* parent, bool open, const QString& title) override;
    QString AskSaveAsName(QWidget* parent, const QString& initialName) override;
    std::optional<BalanceOptions> AskBalanceOptions(QWidget* parent) override;
};

}  // namespace zt
