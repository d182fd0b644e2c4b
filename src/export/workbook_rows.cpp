#include "workbook_rows.h"

#include <QCoreApplication>

#include "compute/date_format.h"
#include "compute/point_values.h"
#include "compute/rosette_rows.h"
#include "export_fields.h"

namespace zt {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// A number as the old sheets headed their columns: with one leading blank.
QString Spaced(int v) {
    return u' ' + QString::number(v);
}

}  // namespace

QString ReplaceExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot > nameStart ? path.left(dot) : path) + extension;
}

QString WorkbookPath(const QString& chosenPath) {
    return ReplaceExtension(chosenPath, QStringLiteral(".xlsx"));
}

QString SheetName(int box) {
    return QString::number(box + 1) + Tr("号机箱");
}

std::vector<int> ListedPoints(const BoxParams& params) {
    std::vector<int> points;
    for (int p = std::max<int>(0, params.FirstPoint); p <= params.LastPoint && p < kBoxPoints; ++p)
        if (params.DisplaySwitch[static_cast<size_t>(p)] == 0) points.push_back(p);
    return points;
}

QStringList PointSheetHead(int box, const BoxParams& params) {
    QStringList head{Tr("采样时间"), Tr("试验状态")};
    for (const int p : ListedPoints(params))
        head.append(Spaced(box + 1) + u'-' + Spaced(p + 1));
    return head;
}

WorkbookRow PointSheetRow(const BoxParams& params, const SampleBlock& block, DisplayModeCode mode,
                          const QString& dotString) {
    WorkbookRow row{
        DateCell(block.SampleTime, QStringLiteral("yyyy/m/d hh:mm:ss"), DatePattern::Slashed),
        WorkbookCell::Text(StoredNoteText(block.SampleNote))};
    for (const int p : ListedPoints(params)) {
        const PointText text = MakePointText(params, block, p, mode, dotString);
        if (text.State != PointState::Value) {
            row.push_back(WorkbookCell::Text(text.ExportText()));
        } else if (mode == DisplayModeCode::Stress) {
            row.push_back(ScientificCell(IntegerStress(params, block, p), text.Value));
        } else if (mode == DisplayModeCode::Measured) {
            row.push_back(PatternCell(MeasuredValue(params, block, p), dotString, text.Value));
        } else {
            row.push_back(
                PatternCell(IntegerStrain(params, block, p), QStringLiteral("0"), text.Value));
        }
    }
    return row;
}

bool HasRosetteSheet(const BoxParams& params) {
    return DefinedRosetteCount(params) > 0;
}

QStringList RosetteSheetHead(const BoxParams& params) {
    QStringList head{Tr("采样时间")};
    for (int k = 0; k < kRosetteGroups; ++k) {
        const int type = params.RosetteType[static_cast<size_t>(k)];
        if (!IsRosetteType(type)) continue;
        head << RosetteTypeName(type) << QStringLiteral("ε1(με)") << QStringLiteral("ε2(με)")
             << QStringLiteral("σ1(MPa)") << QStringLiteral("σ2(MPa)")
             << QStringLiteral("τ_Max(MPa)") << QStringLiteral("ψ(°)");
    }
    return head;
}

WorkbookRow RosetteSheetRow(int box, const BoxParams& params, const SampleBlock& block) {
    WorkbookRow row{
        DateCell(block.SampleTime, QStringLiteral("yyyy-mm-dd hh:mm:ss"), DatePattern::Dashed)};
    for (int k = 0; k < kRosetteGroups; ++k) {
        const std::optional<RosetteRow> r = MakeRosetteRow(box, params, block, k);
        if (!r) continue;
        row.push_back({});
        for (int i = 0; i < kRosetteValueCount; ++i) {
            const QString& shown = r->Values[static_cast<size_t>(i)];
            row.push_back(shown.isEmpty()
                              ? WorkbookCell{}
                              : PatternCell(r->Number(i), RosetteValuePattern(i), shown));
        }
    }
    return row;
}

QStringList SheetHead(int box, const BoxParams& params, DisplayModeCode mode) {
    if (mode != DisplayModeCode::Rosettes) return PointSheetHead(box, params);
    return HasRosetteSheet(params) ? RosetteSheetHead(params) : QStringList();
}

WorkbookRow SheetRow(int box, const BoxParams& params, const SampleBlock& block,
                     DisplayModeCode mode, const QString& dotString) {
    if (mode != DisplayModeCode::Rosettes) return PointSheetRow(params, block, mode, dotString);
    return HasRosetteSheet(params) ? RosetteSheetRow(box, params, block) : WorkbookRow();
}

}  // namespace zt
