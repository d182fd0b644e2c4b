#pragma once
// The text export: the values of the sample on show, or of every stored sample, in a
// GBK text file with CR LF line ends that other programs read by its fixed columns.

#include <QIODevice>
#include <QString>

#include "export_progress.h"
#include "model/app_context.h"

namespace zt {

// Writes the head line and, for each working box, its number line and value lines: one
// for the sample in SampleBlocks, or with `all` one per stored sample of TestFileName
// followed by a line of hyphens. The values are those of `mode` (the rosette mode writes
// strains) with the context's DotString.
//
// With `all`, each stored sample is read once for all boxes; the status sink gets the
// progress after each, and the file receives exactly the bytes of a box-by-box walk.
// The lines are made on `workers` threads (0: as many as the machine offers, up to
// kMaxExportWorkers); the bytes are the same for any number of them.
// The context is not changed: SampleBlocks still hold the sample on show. The file is
// replaced only when it has been written completely; an existing file that is not
// writable is refused. The status sink gets "处理文本结束." when all went well.
[[nodiscard]] ExportStatus ExportText(const AppContext& ctx, const QString& path,
                                      DisplayModeCode mode, bool all, const StatusSink& status = {},
                                      int workers = 0);

// The same from the test file open as `testFile` (a file or a buffer; TestFileName is not
// used) onto `out`, an empty file or buffer open for writing: the bytes of the path form.
[[nodiscard]] ExportStatus ExportText(const AppContext& ctx, QIODevice& testFile, QIODevice& out,
                                      DisplayModeCode mode, bool all, const StatusSink& status = {},
                                      int workers = 0);

}  // namespace zt
