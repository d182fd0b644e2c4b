#pragma once
// MessageLog: the notices of timed runs (a box that could not deliver its readings), each
// with its time and box, kept until the operator clears them. A weekend run must not
// wait for someone to click an OK button, yet nothing it met may go unseen.

#include <QDockWidget>

#include "measure/operator_panel.h"

class QTreeWidget;

namespace zt {

class MessageLog : public QDockWidget {
    Q_OBJECT
  public:
    explicit MessageLog(QWidget* parent = nullptr);

    // Adds the notice at the end and shows the list.
    void Add(const Notice& notice);
    void Clear();
    [[nodiscard]] int Count() const;
    // The texts of entry i: time, box, text.
    [[nodiscard]] QStringList Entry(int i) const;

  private:
    QTreeWidget* list_ = nullptr;
};

}  // namespace zt
