#pragma once
// The sheets of the workbook export as rows of cells, apart from the file format: one
// sheet per working box, its head, then one row per stored sample. The program hands
// them to libxlsxwriter (workbook_export.cpp); whatever else wants the rows exactly as
// the workbook gets them takes them through the same sink.

#include <QIODevice>
#include <QString>
#include <cstddef>

#include "export_progress.h"
#include "model/app_context.h"
#include "workbook_cells.h"

namespace zt {

// Takes the sheets and their rows on the thread that fills the workbook.
class WorkbookSink {
  public:
    virtual ~WorkbookSink() = default;
    // Adds the next sheet; `rosettes` for a rosette sheet, which has no note column.
    // False when it cannot be added.
    [[nodiscard]] virtual bool AddSheet(const QString& name, bool rosettes) = 0;
    // Row `row` (0: the head) of the sheet added as number `sheet` (from 0). Within a
    // sheet the rows come in order. False when it cannot be written.
    [[nodiscard]] virtual bool WriteRow(size_t sheet, int row, const WorkbookRow& cells) = 0;
};

// Adds the sheet of each working box with its head (SheetName, SheetHead), then hands
// each stored sample's row (SheetRow) to every sheet: the rows are made on worker
// threads (no more than there are runs of samples) and handed over on the calling
// thread, sample after sample. WriteFailed as soon as the sink refuses anything;
// ReadFailed when a sample cannot be read. The status sink gets the progress.
[[nodiscard]] ExportStatus FillSheets(const AppContext& ctx, WorkbookSink& sink,
                                      DisplayModeCode mode, const StatusSink& status = {});
// The same with the samples read from the test file open as a file or a buffer
// (TestFileName unused); the path form reads through the same code once it has opened
// its file.
[[nodiscard]] ExportStatus FillSheets(const AppContext& ctx, QIODevice& testFile,
                                      WorkbookSink& sink, DisplayModeCode mode,
                                      const StatusSink& status = {});

}  // namespace zt
