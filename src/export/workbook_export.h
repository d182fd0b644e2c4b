#pragma once
// The workbook export: every stored sample of the test file in an .xlsx workbook, one
// worksheet per working box, written with libxlsxwriter. No spreadsheet program is
// started or looked for.

#include <QString>

#include "export_progress.h"
#include "model/app_context.h"

namespace zt {

// Writes the workbook WorkbookPath(chosenPath), replacing a file of that name: point
// sheets for the strain, stress and measured modes, rosette sheets for the rosette mode.
// Each stored sample is read once for all boxes; the status sink gets the progress after
// each. The context is not changed. The workbook takes the place of an existing file only
// once it is complete; an existing file that is not writable is refused. Any result but
// Ok is what the operator reads as "转换失败！".
[[nodiscard]] ExportStatus ExportSpreadsheet(const AppContext& ctx, const QString& chosenPath,
                                             DisplayModeCode mode, const StatusSink& status = {});

}  // namespace zt
