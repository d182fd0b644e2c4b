#pragma once
// The axis text boxes hold numbers as the operator types them.

#include <QString>

namespace zt {

// The number at the start of a text, as far as it reads as one ("12.5abc" is 12.5); 0 for
// an empty text or one that does not start with a number.
[[nodiscard]] double NumericValue(const QString& text);

// A maximum or step as the text boxes show it: 40, 0.4, 32767.
[[nodiscard]] QString AxisText(float value);

}  // namespace zt
