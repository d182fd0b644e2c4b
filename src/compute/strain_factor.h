#pragma once
// Raw reading to microstrain. A box reads as if every gauge had the factor 2.000; the
// multiplier brings in the box scale, the channel correction, the real gauge factor,
// the lead resistance and the bridge mode of the point's group. Every strain the
// program shows, exports or derives goes through here.

#include "model/box_params.h"

namespace zt {

// Strain (με) = raw reading x StrainFactor, a float like the readings. point is 0..60;
// the box table's load check keeps the divisors non-zero, so nothing is checked here.
[[nodiscard]] float StrainFactor(const BoxParams& box, int point);
[[nodiscard]] float StrainFactor(const BoxRecords& table, int box, int point);

}  // namespace zt
