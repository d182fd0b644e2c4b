#pragma once
// Numbers as the operator types them into the dialogs' boxes: the value of a text's
// leading number, and whether a text is one number and nothing else.

#include <QString>

namespace zt {

// The value of the leading numeric part of a text (blanks, a sign, digits, a decimal
// point and an exponent written e or d); 0 for an empty or non-numeric text. The decimal
// point is always '.', whatever the desktop's locale. Digit strings too long for a double
// give an infinity.
[[nodiscard]] double LeadingValue(const QString& text);

// True when the text, blanks on either side aside, is one number as LeadingValue reads
// it: "12", "-0.5", "1e3"; not "", "abc", "12abc" or "1,5".
[[nodiscard]] bool IsNumberText(const QString& text);

}  // namespace zt
