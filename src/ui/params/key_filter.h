#pragma once
// The key handling of the dialogs' text boxes: Enter commits, a box that takes only
// numbers discards every other character key (navigation keys still work), and neither
// pasting nor dropping nor an input method can slip other characters in.

#include <QObject>
#include <functional>

#include "column_table.h"

class QLineEdit;

namespace zt {

class KeyFilter : public QObject {
    Q_OBJECT
  public:
    KeyFilter(KeySet keys, std::function<void()> onEnter, QObject* parent);

    // Installs a filter on the text box and, for a number box, the same rule for every
    // other way text gets in.
    static KeyFilter* Install(QLineEdit* edit, KeySet keys, std::function<void()> onEnter);

    [[nodiscard]] static bool Accepts(KeySet keys, QChar c);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeySet keys_;
    std::function<void()> onEnter_;
};

}  // namespace zt
