#pragma once
// Operations on the whole box table and the working-box list beside it.

#include "app_context.h"

namespace zt {

void SetDefaultParams(BoxRecords& table);
// True when every box is usable; repairs rosette fields in passing, also of boxes that
// come before a failing one.
[[nodiscard]] bool CheckParams(BoxRecords& table);
// The same for one box: true when it is usable, its rosette fields repaired.
[[nodiscard]] bool CheckBoxParams(BoxParams& box);

// The undo point of the parameter dialogs: the editable fields only.
void SnapshotTable(AppContext& ctx);
// Writes the undo point back and recounts WorkingBoxCount (WorkingBoxes is not rebuilt).
void RestoreTable(AppContext& ctx);

// Rebuilds WorkingBoxes and returns its length; the caller stores it in WorkingBoxCount.
[[nodiscard]] int16_t BuildWorkingList(AppContext& ctx);
// The working box with the most points (the first of equals), or -1.
[[nodiscard]] int16_t WidestBox(const AppContext& ctx);
// The box the operator selected in the data grid, or -1.
[[nodiscard]] int16_t CurrentBox(const AppContext& ctx);

}  // namespace zt
