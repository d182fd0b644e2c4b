#pragma once
// Principal strains, stresses, maximum shear and principal angle of one strain rosette.

#include <QString>

#include "model/app_context.h"

namespace zt {

struct RosetteResult {
    float Eps1 = 0;    // με
    float Eps2 = 0;    // με
    float Sigma1 = 0;  // MPa
    float Sigma2 = 0;  // MPa
    float TauMax = 0;  // MPa
    float Psi = 0;     // degrees, -45..45
    bool Valid = false;

    bool operator==(const RosetteResult&) const = default;
};

// What the grid's seven columns leave out, for the CSV and the rosette row's tool tip.
struct RosetteExtras {
    float SigmaVm = 0;        // von Mises stress √(σ1² − σ1σ2 + σ2²), MPa
    float SigmaVmSigned = 0;  // the same with the sign of whichever of σ1, σ2 is larger
    float Phi = 0;         // direction of ε1, degrees 0..180 from element 1 in the elements' sense
    float MohrCentre = 0;  // centre of the circle of strains, με
    float MohrRadius = 0;  // its radius, με

    bool operator==(const RosetteExtras&) const = default;
};

struct FullRosetteResult {
    RosetteResult Result;  // Valid says whether Extras holds anything either
    RosetteExtras Extras;
};

// Types 1..5; 0 and anything else is "no rosette".
[[nodiscard]] bool IsRosetteType(int type);
// "两片直角", "三片直角", "等 角 形", "伞    形", "扇    形"; empty for other types.
[[nodiscard]] QString RosetteTypeName(int type);
// Gauges of a type: 2, 3, 3, 4, 4; 0 for other types.
[[nodiscard]] int RosetteElementCount(int type);
// The measuring point (0-based) of element i (0..3) of rosette group k (0..19), or -1
// when the stored number names no point of the record.
[[nodiscard]] int RosetteElementPoint(const BoxParams& box, int k, int i);
// Rosette groups of a box with a type of 1..5: one grid row each.
[[nodiscard]] int DefinedRosetteCount(const BoxParams& box);

// Rosette group k (0..19) of a box from the readings of its sample block. Not valid
// (every field zero) when the group has no type, an element overflowed or is not
// balanced, an element names no point of the record, or the Poisson's ratio of
// element 1 is 1 or -1, where the stress formulas would divide by zero.
[[nodiscard]] RosetteResult ComputeRosette(const BoxParams& box, const SampleBlock& block, int k);
// The result with its extras. ψ stays as the boxes always gave it, between -45 and 45
// degrees, the direction of ε1 or of ε2; φ says which, resolved into 0..180 degrees.
// Type 1 knows its principal directions: φ is 0 when ε1 is the larger, else 90.
[[nodiscard]] FullRosetteResult ComputeFullRosette(const BoxParams& box, const SampleBlock& block,
                                                   int k);
// The same for box number 0..15 of the application's table and sample blocks.
[[nodiscard]] RosetteResult ComputeRosette(const AppContext& ctx, int box, int k);

}  // namespace zt
