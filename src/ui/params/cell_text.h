#pragma once
// The small conversions of operator input the parameter dialogs share: the float range
// and the shortest text of a float; the value of a typed text is compute/'s LeadingValue.

#include <QString>
#include <cstdint>

#include "compute/typed_number.h"  // LeadingValue, the value of every typed text

namespace zt {

// True when the value can be stored in a 32-bit float field without becoming infinite.
[[nodiscard]] bool FitsFloat(double value);

// The shortest text that reads back as the same float: 1 gives "1", 1.05 gives "1.05",
// 1e-5 gives "1E-05".
[[nodiscard]] QString GeneralText(float value);

}  // namespace zt
