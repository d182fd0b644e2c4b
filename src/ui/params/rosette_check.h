#pragma once
// The test of the rosette groups the operator set up, on the numbers of the dialog's
// fields.

#include <QString>
#include <array>
#include <optional>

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

// The texts of the four gauge fields of each group, as typed.
using RosetteFieldTexts = std::array<std::array<QString, kRosetteGauges>, kRosetteGroups>;

// A gauge field, group and gauge counted from 1.
struct RosetteField {
    int group = 0;
    int gauge = 0;
};
// The first field, in group order, that the group's type uses and that holds something
// other than a number ("a", "3x"). An empty field is no such entry: it names no point,
// which ValidateRosettes refuses.
[[nodiscard]] std::optional<RosetteField> FirstNonNumberField(const RosetteEntries& entries,
                                                              const RosetteFieldTexts& texts);

// The integer part of the number a point field holds; 0 for an empty field.
[[nodiscard]] int16_t PointOfField(const QString& text);

}  // namespace zt
