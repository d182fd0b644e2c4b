/*
 * Turns box readings into rosette rows and serves their cells. MakeRosetteRows walks the working
 * boxes and calls MakeRosetteRow per group, which computes the result once and keeps it beside its
 * formatted texts; GridText and Number then read the row without computing. RosetteRowCount
 * repeats the box filter of MakeRosetteRows, so a change to one belongs in both.
 */
#include "rosette_rows.h"

#include "number_format.h"

namespace zt {

QString RosetteRow::GridText(int column) const {
    if (column == 0) return Label;
    if (column == 1) return TypeName;
    if (column < 2 || column >= kRosetteGridColumns) return {};
    // Column 2 is value 0 and column 7 is value 5, the last; the check above keeps the index
    // inside the array.
    const QString& value = Values[static_cast<size_t>(column - 2)];
    return value.isEmpty() ? QStringLiteral("------") : value;
}

float RosetteRow::Number(int i) const {
    // The order has to match RosetteValuePattern, as MakeRosetteRow uses one i for both.
    const float values[kRosetteValueCount] = {Result.Eps1,   Result.Eps2,   Result.Sigma1,
                                              Result.Sigma2, Result.TauMax, Result.Psi};
    return i >= 0 && i < kRosetteValueCount ? values[i] : 0.0f;
}

QString RosetteValuePattern(int i) {
    if (i < 2) return QStringLiteral("#0");
    return i < 5 ? QStringLiteral("#0.0#") : QStringLiteral("0.0#");
}

std::optional<RosetteRow> MakeRosetteRow(int box, const BoxParams& params, const SampleBlock& block,
                                         int k) {
    if (k < 0 || k >= kRosetteGroups) return std::nullopt;
    const int type = params.RosetteType[static_cast<size_t>(k)];
    if (!IsRosetteType(type)) return std::nullopt;
    RosetteRow row;
    row.Box = box;
    row.Index = k;
    row.Type = type;
    row.Label = FormatNumber(box + 1, QStringLiteral("0")) + u'-' +
                FormatNumber(k + 1, QStringLiteral("0"));
    row.TypeName = RosetteTypeName(type);
    row.Result = ComputeRosette(params, block, k);
    // An invalid rosette keeps its row with every value text empty, which GridText shows as
    // dashes.
    if (!row.Result.Valid) return row;
    // Two gauges at right angles know their principal directions: no shear, no angle.
    const int shown = type == 1 ? 4 : kRosetteValueCount;
    for (int i = 0; i < shown; ++i)
        row.Values[static_cast<size_t>(i)] = FormatNumber(row.Number(i), RosetteValuePattern(i));
    return row;
}

std::vector<RosetteRow> MakeRosetteRows(const AppContext& ctx) {
    std::vector<RosetteRow> rows;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        // The list counts boxes from 1: entry 3 becomes index 2, and an entry of 0 gives -1 and is
        // skipped.
        const int box = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (box < 0 || box >= kBoxCount) continue;
        const auto b = static_cast<size_t>(box);
        for (int k = 0; k < kRosetteGroups; ++k)
            if (auto row = MakeRosetteRow(box, ctx.BoxTable[b], ctx.SampleBlocks[b], k))
                rows.push_back(std::move(*row));
    }
    return rows;
}

int RosetteRowCount(const AppContext& ctx) {
    int n = 0;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
        const int box = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (box >= 0 && box < kBoxCount)
            n += DefinedRosetteCount(ctx.BoxTable[static_cast<size_t>(box)]);
    }
    return n;
}

}  // namespace zt
