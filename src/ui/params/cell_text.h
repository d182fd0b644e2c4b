#pragma once
// The small conversions of operator input the parameter dialogs share: the value of a
// typed text, the float range and the shortest text of a float.

#include <QString>
#include <cstdint>

namespace zt {

// The value of the leading numeric part of a text (blanks, a sign, digits, a decimal
// point and an exponent); 0 for an empty or non-numeric text. Digit strings too long for
// a double give an infinity, which FitsFloat then refuses.
[[nodiscard]] double LeadingValue(const QString& text);

// True when the value can be stored in a 32-bit float field without becoming infinite.
[[nodiscard]] bool FitsFloat(double value);

// The shortest text that reads back as the same float: 1 gives "1", 1.05 gives "1.05",
// 1e-5 gives "1E-05".
[[nodiscard]] QString GeneralText(float value);

}  // namespace zt
