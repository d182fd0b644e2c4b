#pragma once
// The partial workbooks that exports killed halfway leave beside their targets
// (".NAME.xlsx.PID.XXXXXX"): many megabytes each, hidden, and of no use to anyone.

#include <QString>

namespace zt {

// The name under which a workbook for target is written before it takes the target's
// place: hidden, with this process's id, for the QTemporaryFile that reserves it.
[[nodiscard]] QString PartialWorkbookTemplate(const QString& target);

// Removes from folder the partial workbooks whose process has ended. A partial workbook
// of a running export (another window, a batch run) is left alone.
void RemoveLeftoverParts(const QString& folder);

}  // namespace zt
