#pragma once
// The CSV export: the values of the sample on show, or of every stored sample, as one
// tidy table in UTF-8 that spreadsheets and data tools read directly (csv_rows.h).

#include <QIODevice>
#include <QString>

#include "export_progress.h"
#include "model/app_context.h"

namespace zt {

// Writes the byte-order mark, the head row and the rows of `mode` for each working box:
// of the sample in SampleBlocks (as sample CurrentSampleNo), or with `all` of every
// stored sample of TestFileName, sample after sample, box after box.
//
// With `all`, each stored sample is read once for all boxes and the rows go out as they
// are made, so that memory stays flat however large the test. They are made on
// `workers` threads (0: as many as the machine offers, up to kMaxExportWorkers), which
// changes none of the bytes. The status sink gets the
// progress as the text export gives it. The context is not changed. The file is
// replaced only when it has been written completely; an existing file that is not
// writable is refused. The status sink gets "处理文本结束." when all went well.
[[nodiscard]] ExportStatus ExportCsv(const AppContext& ctx, const QString& path,
                                     DisplayModeCode mode, bool all, const StatusSink& status = {},
                                     int workers = 0);

// The same from the test file open as `testFile` (a file or a buffer; TestFileName is not
// used) onto `out`, an empty file or buffer open for writing: the bytes of the path form.
[[nodiscard]] ExportStatus ExportCsv(const AppContext& ctx, QIODevice& testFile, QIODevice& out,
                                     DisplayModeCode mode, bool all, const StatusSink& status = {},
                                     int workers = 0);

}  // namespace zt
