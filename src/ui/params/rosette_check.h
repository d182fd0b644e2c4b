#pragma once
// The test of the rosette groups the operator set up, on the numbers of the dialog's
// fields.

#include <QString>
#include <array>

#include "model/box_params.h"

namespace zt {

inline constexpr int kRosetteGauges = 4;
inline constexpr int kHighestRosettePoint = 60;

struct RosetteEntry {
    int type = 0;                              // 0 none, 1..5
    std::array<int, kRosetteGauges> points{};  // 1-based point numbers, 0 for an empty field
};
using RosetteEntries = std::array<RosetteEntry, kRosetteGroups>;

// 0 when every group is valid, else the 1-based number of the first that is not: each
// gauge its type uses names a point 1..60, and no two of them the same point.
[[nodiscard]] int ValidateRosettes(const RosetteEntries& entries);

// The integer part of the number a point field holds; 0 for an empty field.
[[nodiscard]] int16_t PointOfField(const QString& text);

}  // namespace zt
