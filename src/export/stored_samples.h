#pragma once
// The walk over every stored sample of the test file that both exports share.

#include <functional>

#include "export_progress.h"
#include "model/app_context.h"

namespace zt {

// Handed each stored sample s in turn: `sample` is a copy of the application's context
// whose SampleBlocks hold sample s. A result other than Ok ends the walk.
using SampleVisitor = std::function<ExportStatus(const AppContext& sample, int s)>;

// Reads stored samples 1..SampleCount of TestFileName in order, each once for all the
// working boxes, and reports the progress after each. The context itself is not
// touched, so its SampleBlocks still hold the sample on show afterwards. ReadFailed when
// a sample is not in the file: an export must not repeat the previous sample in its
// place.
[[nodiscard]] ExportStatus ForEachStoredSample(const AppContext& ctx, const SampleVisitor& visit,
                                               const StatusSink& status);

}  // namespace zt
