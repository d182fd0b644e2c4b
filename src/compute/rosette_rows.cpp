#include "rosette_rows.h"

#include "number_format.h"

namespace zt {

QString RosetteRow::GridText(int column) const {
    if (column == 0) return Label;
    if (column == 1) return TypeName;
    if (column < 2 || column >= kRosetteGridColumns) return {};
    const QString& value = Values[static_cast<size_t>(column - 2)];
    return value.isEmpty() ? QStringLiteral("------") : value;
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
    if (!row.Result.Valid) return row;
    const QString strain = QStringLiteral("#0");
    const QString stress = QStringLiteral("#0.0#");
    row.Values[0] = FormatNumber(row.Result.Eps1, strain);
    row.Values[1] = FormatNumber(row.Result.Eps2, strain);
    row.Values[2] = FormatNumber(row.Result.Sigma1, stress);
    row.Values[3] = FormatNumber(row.Result.Sigma2, stress);
    // Two gauges at right angles know their principal directions: no shear, no angle.
    if (type != 1) {
        row.Values[4] = FormatNumber(row.Result.TauMax, stress);
        row.Values[5] = FormatNumber(row.Result.Psi, QStringLiteral("0.0#"));
    }
    return row;
}

std::vector<RosetteRow> MakeRosetteRows(const AppContext& ctx) {
    std::vector<RosetteRow> rows;
    for (int i = 0; i < ctx.WorkingBoxCount && i < kBoxCount; ++i) {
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
