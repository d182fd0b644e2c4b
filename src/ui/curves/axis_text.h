#pragma once
// The axis text boxes hold numbers as the operator types them.

#include <QString>

namespace zt {

// A maximum or step as the text boxes show it: 40, 0.4, 32767.
[[nodiscard]] QString AxisText(float value);

}  // namespace zt
