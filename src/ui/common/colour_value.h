#pragma once
// Colours as the settings store and the old screens number them: red + 256 * green +
// 65536 * blue. Shared by the parameter dialog's alarm swatches, the curve colours and
// the alarm marks of the data grid and the curves.

#include <QColor>
#include <cstdint>

namespace zt {

[[nodiscard]] QColor ColorOfValue(uint32_t value);
[[nodiscard]] uint32_t ValueOfColor(const QColor& colour);

}  // namespace zt
