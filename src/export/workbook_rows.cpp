/*
 * Turns box settings and stored samples into rows of workbook cells, in one of two layouts: time,
 * note and one column per listed point, or time and a block of columns per rosette group. Heads
 * and sample rows are built by separate functions that pick their columns from the same box
 * settings, so the two must go on choosing the same points and groups in the same order. One-off
 * rows and the reusable row maker share the same append helpers; the maker only remembers per
 * sheet what the one-off functions work out on each call.
 */
#include "workbook_rows.h"

#include <QCoreApplication>
#include <array>
#include <charconv>

#include "compute/date_format.h"
#include "compute/point_values.h"
#include "compute/rosette_rows.h"
#include "export_fields.h"
#include "export_file.h"

namespace zt {
namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// " 3- 5" for box number 2, point 4: each number with one leading blank, as the old
// sheets headed their columns.
QString MadePointHead(int box, int point) {
    // Twelve characters hold any 32-bit int, the longest being "-2147483648" with eleven. to_chars
    // writes no terminator, so the view below is bounded by the returned end.
    std::array<char, 12> digits{};
    QString head;
    head.reserve(9);
    for (const int v : {box + 1, point + 1}) {
        if (!head.isEmpty()) head += u'-';
        head += u' ';
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), v).ptr;
        head += QLatin1StringView(digits.data(), end);
    }
    return head;
}

// The heads of all boxes' points, made once: every export's sheets share them.
const QString& PointHead(int box, int point) {
    using Heads = std::array<QString, static_cast<size_t>(kBoxCount) * kBoxPoints>;
    // Box after box, with the points of a box side by side; the lookup below must use the same
    // formula. A static local is initialised once even when several threads get here together.
    static const Heads heads = [] {
        Heads made;
        for (int b = 0; b < kBoxCount; ++b)
            for (int p = 0; p < kBoxPoints; ++p)
                made[static_cast<size_t>(b * kBoxPoints + p)] = MadePointHead(b, p);
        return made;
    }();
    return heads[static_cast<size_t>(box * kBoxPoints + point)];
}

// The cells of a point sheet's row for the points listed, after those already in `row`.
void AppendPointCells(const BoxParams& params, const std::vector<int>& points,
                      const SampleBlock& block, DisplayModeCode mode, const QString& dotString,
                      WorkbookRow& row) {
    row.reserve(row.size() + 2 + points.size());
    row.push_back(
        DateCell(block.SampleTime, QStringLiteral("yyyy/m/d hh:mm:ss"), DatePattern::Slashed));
    row.push_back(WorkbookCell::Text(StoredNoteText(block.SampleNote)));
    for (const int p : points) {
        // The state is settled before any number is computed: a point without a value becomes a
        // text cell, so its column stays filled and later points keep theirs.
        const PointText text = MakePointText(params, block, p, mode, dotString);
        if (text.State != PointState::Value) {
            row.push_back(WorkbookCell::Text(text.ExportText()));
        } else if (mode == DisplayModeCode::Stress) {
            row.push_back(ScientificCell(IntegerStress(params, block, p), text.Value));
        } else if (mode == DisplayModeCode::Measured) {
            row.push_back(PatternCell(MeasuredValue(params, block, p), dotString, text.Value));
        } else {
            // Every mode but stress and measured ends here; the callers send the rosette mode to
            // AppendRosetteCells instead.
            row.push_back(
                PatternCell(IntegerStrain(params, block, p), QStringLiteral("0"), text.Value));
        }
    }
}

// The cells of a rosette sheet's row, after those already in `row`.
void AppendRosetteCells(int box, const BoxParams& params, const SampleBlock& block,
                        WorkbookRow& row) {
    row.push_back(
        DateCell(block.SampleTime, QStringLiteral("yyyy-mm-dd hh:mm:ss"), DatePattern::Dashed));
    for (int k = 0; k < kRosetteGroups; ++k) {
        const std::optional<RosetteRow> r = MakeRosetteRow(box, params, block, k);
        // A group without a row adds no cells at all, so later groups move left. RosetteSheetHead
        // must skip the same groups. With only groups 0 and 2 defined, group 2 follows directly
        // after group 0's seven columns.
        if (!r) continue;
        // Stands under the rosette type name in the head and keeps the values under their own
        // heads.
        row.push_back({});
        for (int i = 0; i < kRosetteValueCount; ++i) {
            const QString& shown = r->Values[static_cast<size_t>(i)];
            // A missing value still takes a cell, otherwise the values after it would slide under
            // the wrong heads.
            row.push_back(shown.isEmpty()
                              ? WorkbookCell{}
                              : PatternCell(r->Number(i), RosetteValuePattern(i), shown));
        }
    }
}

}  // namespace

QString ReplaceExtension(const QString& path, const QString& extension) {
    // lastIndexOf gives -1 when there is no separator, so a bare file name starts at 0.
    const qsizetype nameStart = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must lie beyond the first character of the name. In "a.b/data" the name starts at 4
    // and the dot is at 1, so the extension is appended; "run.tar.gz" loses only ".gz".
    return (dot > nameStart ? path.left(dot) : path) + extension;
}

QString WorkbookPath(const QString& chosenPath) {
    return ReplaceExtension(chosenPath, QStringLiteral(".xlsx"));
}

SheetWords TranslatedSheetWords() {
    // The order must follow the fields of SheetWords: box, time, state.
    return {Tr("号机箱"), Tr("采样时间"), Tr("试验状态")};
}

QString SheetName(int box, const SheetWords& words) {
    return QString::number(box + 1) + words.box;
}

std::vector<int> ListedPoints(const BoxParams& params) {
    std::vector<int> points;
    // Both ends are clamped to the points a box has, so the indexing by point here and in
    // PointHead stays in range.
    const int first = std::max<int>(0, params.FirstPoint);
    const int last = std::min<int>(params.LastPoint, kBoxPoints - 1);
    // A reversed range such as 5..2 gives -2, which is raised to 0 before the cast; as a size_t it
    // would be huge. The loop then adds nothing.
    points.reserve(static_cast<size_t>(std::max(0, last - first + 1)));
    // A switch value of 0 means the point is shown; anything else leaves it out.
    for (int p = first; p <= last; ++p)
        if (params.DisplaySwitch[static_cast<size_t>(p)] == 0) points.push_back(p);
    return points;
}

WorkbookRow PointSheetHead(int box, const BoxParams& params, const SheetWords& words) {
    const std::vector<int> points = ListedPoints(params);
    WorkbookRow head;
    head.reserve(2 + points.size());
    head.push_back(WorkbookCell::Text(words.time));
    head.push_back(WorkbookCell::Text(words.state));
    for (const int p : points)
        head.push_back(WorkbookCell::Text(PointHead(box, p)));
    return head;
}

WorkbookRow PointSheetRow(const BoxParams& params, const SampleBlock& block, DisplayModeCode mode,
                          const QString& dotString) {
    WorkbookRow row;
    AppendPointCells(params, ListedPoints(params), block, mode, dotString, row);
    return row;
}

bool HasRosetteSheet(const BoxParams& params) {
    return DefinedRosetteCount(params) > 0;
}

WorkbookRow RosetteSheetHead(const BoxParams& params, const SheetWords& words) {
    WorkbookRow head{WorkbookCell::Text(words.time)};
    for (int k = 0; k < kRosetteGroups; ++k) {
        const int type = params.RosetteType[static_cast<size_t>(k)];
        if (!IsRosetteType(type)) continue;
        // Seven heads per group: the type name over the row's empty cell, then the six values.
        for (const QString& text :
             {RosetteTypeName(type), QStringLiteral("ε1(με)"), QStringLiteral("ε2(με)"),
              QStringLiteral("σ1(MPa)"), QStringLiteral("σ2(MPa)"), QStringLiteral("τ_Max(MPa)"),
              QStringLiteral("ψ(°)")})
            head.push_back(WorkbookCell::Text(text));
    }
    return head;
}

WorkbookRow RosetteSheetRow(int box, const BoxParams& params, const SampleBlock& block) {
    WorkbookRow row;
    AppendRosetteCells(box, params, block, row);
    return row;
}

WorkbookRow SheetHead(int box, const BoxParams& params, DisplayModeCode mode,
                      const SheetWords& words) {
    if (mode != DisplayModeCode::Rosettes) return PointSheetHead(box, params, words);
    return HasRosetteSheet(params) ? RosetteSheetHead(params, words) : WorkbookRow();
}

WorkbookRow SheetRow(int box, const BoxParams& params, const SampleBlock& block,
                     DisplayModeCode mode, const QString& dotString) {
    // The choice of layout must match SheetHead, or rows and head would differ in their columns.
    if (mode != DisplayModeCode::Rosettes) return PointSheetRow(params, block, mode, dotString);
    return HasRosetteSheet(params) ? RosetteSheetRow(box, params, block) : WorkbookRow();
}

SheetRowMaker::SheetRowMaker(const AppContext& ctx, DisplayModeCode mode) : ctx_(ctx), mode_(mode) {
    // A negative count is raised to 0 before the cast, and the loop then makes no sheets.
    sheets_.reserve(static_cast<size_t>(std::max<int>(0, ctx.WorkingBoxCount)));
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int box = WorkingBox(ctx, i);
        const BoxParams& params = ctx.BoxTable[static_cast<size_t>(box)];
        // The points are fixed here, while Make reads the other settings from the context each
        // time. The display switches and point range must therefore stay unchanged while the maker
        // is in use, or its rows no longer fit a head made from the new settings.
        sheets_.push_back({box, ListedPoints(params),
                           mode == DisplayModeCode::Rosettes && HasRosetteSheet(params)});
    }
}

void SheetRowMaker::Make(size_t sheet, const SampleBlock& block, WorkbookRow& row) const {
    row.clear();  // keeps its room for the next row
    // The index is the position among the working boxes, not the box number, and must be below the
    // working box count given at construction.
    const Sheet& s = sheets_[sheet];
    const BoxParams& params = ctx_.BoxTable[static_cast<size_t>(s.box)];
    if (mode_ != DisplayModeCode::Rosettes) {
        AppendPointCells(params, s.points, block, mode_, ctx_.DotString, row);
    } else if (s.rosettes) {
        // In the rosette mode a box without groups gets past both branches, and its row stays
        // empty like its head.
        AppendRosetteCells(s.box, params, block, row);
    }
}

}  // namespace zt
