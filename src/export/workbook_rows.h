#pragma once
// The cell texts of the workbook export, apart from the writer: one worksheet per working
// box, one row per stored sample. Point sheets serve the strain, stress and measured
// modes; the rosette mode writes rosette sheets.

#include <QString>
#include <vector>

#include "model/app_context.h"
#include "workbook_cells.h"

namespace zt {

// The path with the extension of its file name replaced by `extension` (".xlsx"), or with
// it appended when the name has none. A leading dot names a hidden file, not an extension.
[[nodiscard]] QString ReplaceExtension(const QString& path, const QString& extension);
// The workbook's name: the chosen name ending in ".xlsx". A workbook whose name does not
// match its format is refused or warned about by spreadsheet programs.
[[nodiscard]] QString WorkbookPath(const QString& chosenPath);
// The translated words of the sheets' names and heads: looked up once for all the
// sheets of an export, not for every sheet.
struct SheetWords {
    QString box;    // "号机箱"
    QString time;   // "采样时间"
    QString state;  // "试验状态"
};
// The words as the translation now gives them.
[[nodiscard]] SheetWords TranslatedSheetWords();

// "3号机箱" for box number 2.
[[nodiscard]] QString SheetName(int box, const SheetWords& words);

// The points of a point sheet: FirstPoint..LastPoint whose display switch is on.
[[nodiscard]] std::vector<int> ListedPoints(const BoxParams& params);
// "采样时间", "试验状态", then " 3- 5" for box number 2, point 4, and so on.
[[nodiscard]] WorkbookRow PointSheetHead(int box, const BoxParams& params, const SheetWords& words);
// The time to the second ("yyyy/m/d hh:mm:ss"), the note as stored, then the listed
// points: "nobalance", "overflow", or the value of the mode as a number shown as the
// text export writes it.
[[nodiscard]] WorkbookRow PointSheetRow(const BoxParams& params, const SampleBlock& block,
                                        DisplayModeCode mode, const QString& dotString);

// A box without rosette groups of type 1..5 gets an empty rosette sheet.
[[nodiscard]] bool HasRosetteSheet(const BoxParams& params);
// "采样时间", then per defined group its type name and the six value heads.
[[nodiscard]] WorkbookRow RosetteSheetHead(const BoxParams& params, const SheetWords& words);
// The time ("yyyy-mm-dd hh:mm:ss"), then per defined group an empty cell and its six
// values as numbers shown as the grid writes them; the cells of a value the rosette has
// not stay empty.
[[nodiscard]] WorkbookRow RosetteSheetRow(int box, const BoxParams& params,
                                          const SampleBlock& block);

// The head row of the sheet of box number 0..15 in a display mode: a point sheet's, or
// in the rosette mode a rosette sheet's (none for a box without rosette groups).
[[nodiscard]] WorkbookRow SheetHead(int box, const BoxParams& params, DisplayModeCode mode,
                                    const SheetWords& words);
// The row of a stored sample on that sheet; as long as the head, or empty with it.
[[nodiscard]] WorkbookRow SheetRow(int box, const BoxParams& params, const SampleBlock& block,
                                   DisplayModeCode mode, const QString& dotString);

// The rows of the sheets of an export, made again and again into the same rows: each
// sheet's points are listed once, and a row keeps its room from sample to sample. The
// rows are those of SheetRow.
class SheetRowMaker {
  public:
    // Sheet i is that of working box i; ctx must outlive the maker.
    SheetRowMaker(const AppContext& ctx, DisplayModeCode mode);
    // The row of a stored sample on sheet `sheet`, into `row`.
    void Make(size_t sheet, const SampleBlock& block, WorkbookRow& row) const;

  private:
    struct Sheet {
        int box = 0;
        std::vector<int> points;  // of a point sheet
        bool rosettes = false;    // a rosette sheet with rosette groups
    };
    const AppContext& ctx_;
    DisplayModeCode mode_;
    std::vector<Sheet> sheets_;
};

}  // namespace zt
