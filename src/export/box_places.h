#pragma once
// Where the lines of each working box go in a text export of all stored samples, and the
// walk that puts them there.

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

#include "export_file.h"
#include "export_progress.h"
#include "model/test_file.h"
#include "text_lines.h"

namespace zt {

// The bytes of each working box's value lines: from the notes alone where the cells are
// of fixed width, else by making the lines. No progress is shown.
[[nodiscard]] ExportStatus MeasureBoxes(const AppContext& ctx, SampleRunReader& samples,
                                        TextLineMaker& lines, std::vector<qint64>& sizes);

// A line maker for each worker of WriteBoxes.
using LineMakers = std::function<std::unique_ptr<TextLineMaker>()>;

// Writes every working box behind what `out` holds: its number line, its value lines (one
// per stored sample, each sample read once for all boxes, made on `workers` threads) and
// its hyphens, each line straight to its place, so that memory stays a few megabytes
// however large the test.
// The places follow from `sizes` (MeasureBoxes). Without sizes they follow from the first
// line of each box, taken for all its lines: the walk then ends with `unsteady` set as
// soon as a line comes out at another size; a test of one run is placed by the sizes of
// all its lines, which are in hand with that run. A box whose lines do not come out at the
// size given (the test file changed in between) fails the export.
[[nodiscard]] ExportStatus WriteBoxes(const AppContext& ctx, SampleRunReader& samples,
                                      const LineMakers& newMaker, int workers, ExportFile& out,
                                      ProgressReporter& progress, const std::vector<qint64>* sizes,
                                      bool& unsteady);

}  // namespace zt
