#pragma once
// A table of defaults with every point balanced, and readable QString failures.

#include <QString>
#include <ostream>

#include "model/app_context.h"
#include "model/box_table.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace zt::test {

inline BoxParams BalancedDefaultBox() {
    BoxRecords table{};
    SetDefaultParams(table);
    BoxParams box = table[0];
    box.Unbalanced.fill(0);
    return box;
}

// Boxes (0-based) working in ascending order, each with defaults and balanced points.
inline void MakeWorking(AppContext& ctx, std::initializer_list<int> boxes) {
    SetDefaultParams(ctx.BoxTable);
    for (auto& box : ctx.BoxTable)
        box.Unbalanced.fill(0);
    for (int b : boxes)
        ctx.BoxTable[static_cast<size_t>(b)].Status = 1;
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
}

}  // namespace zt::test
