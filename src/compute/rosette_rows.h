#pragma once
// The texts of one rosette row, shared by the data grid, the printout and the workbook
// export: a rosette is computed and written in one place only.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "rosette.h"

namespace zt {

inline constexpr int kRosetteValueCount = 6;  // ε1, ε2, σ1, σ2, τ_Max, ψ
inline constexpr int kRosetteGridColumns = 2 + kRosetteValueCount;

// The pattern of value i (0..5) of a row: "#0" for ε1 and ε2, "#0.0#" for σ1, σ2 and
// τ_Max, "0.0#" for ψ.
[[nodiscard]] QString RosetteValuePattern(int i);

struct RosetteRow {
    int Box = 0;    // box number 0..15
    int Index = 0;  // rosette group 0..19
    int Type = 0;   // 1..5
    QString Label;  // box and group counted from 1: "3-1"
    QString TypeName;
    RosetteResult Result;
    // ε1, ε2 with "#0"; σ1, σ2, τ_Max with "#0.0#"; ψ with "0.0#". A value the row has
    // not (every value of an invalid rosette, τ_Max and ψ of type 1) is empty, which is
    // how the workbook leaves its cell.
    std::array<QString, kRosetteValueCount> Values;

    // Value i (0..5) of Result as a number: ε1, ε2, σ1, σ2, τ_Max, ψ.
    [[nodiscard]] float Number(int i) const;
    // Column 0..7 of the data grid: label, name, then the values with "------" for each
    // one the row has not.
    [[nodiscard]] QString GridText(int column) const;
};

// Group k of box number `box`; nothing when the group has no type 1..5 (it takes no row).
[[nodiscard]] std::optional<RosetteRow> MakeRosetteRow(int box, const BoxParams& params,
                                                       const SampleBlock& block, int k);
// Every row of the rosette display: working boxes in list order, groups 0..19.
[[nodiscard]] std::vector<RosetteRow> MakeRosetteRows(const AppContext& ctx);
// How many rows that is, without computing them (the grid's layout).
[[nodiscard]] int RosetteRowCount(const AppContext& ctx);

}  // namespace zt
