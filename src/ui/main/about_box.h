#pragma once
// The about box: what the program is and which version runs.

class QWidget;

namespace zt {

void ShowAboutBox(QWidget* parent);

}  // namespace zt
