#pragma once
// The balance options FrmBalance: all boxes or only the selected one, and whether the
// balance readings are shown afterwards.

#include <QDialog>
#include <optional>

#include "measure/balance.h"

class QCheckBox;

namespace zt {

class BalanceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BalanceDialog(QWidget* parent = nullptr);
    [[nodiscard]] BalanceOptions Choice() const;

    // Shows the dialog modally; nothing when cancelled.
    [[nodiscard]] static std::optional<BalanceOptions> Ask(QWidget* parent);

  private:
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
};

}  // namespace zt
