#pragma once
// The balance options FrmBalance: all boxes or only the selected one, and whether the
// balance readings are shown afterwards.

#include <QDialog>
#include <optional>

class QCheckBox;

namespace zt {

struct BalanceChoice {
    bool onlySelected = false;  // Check1
    bool showResult = false;    // Check2
};

class BalanceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit BalanceDialog(QWidget* parent = nullptr);
    [[nodiscard]] BalanceChoice Choice() const;

    // Shows the dialog modally; nothing when cancelled.
    [[nodiscard]] static std::optional<BalanceChoice> Ask(QWidget* parent);

  private:
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
};

}  // namespace zt
