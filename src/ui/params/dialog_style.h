#pragma once
// What the two dialogs share in their looks: the face they were drawn in, and buttons
// that leave Enter to the editors.

#include <QFont>

class QPushButton;
class QString;
class QWidget;

namespace zt {

// "宋体"; where that face is missing the CJK face installed with the program stands in.
[[nodiscard]] QFont SongFont(double points);

// A button in "宋体" 9.75 that is never the dialog's default: Enter commits the cell and
// field editors and must not also press a button.
QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption);

}  // namespace zt
