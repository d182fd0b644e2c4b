/*
 * Converts between QColor and a number with red in its lowest byte; the top byte is ignored and
 * alpha is not carried.
 */
#include "colour_value.h"

namespace zt {

QColor ColorOfValue(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

uint32_t ValueOfColor(const QColor& colour) {
    return static_cast<uint32_t>(colour.red()) + 256u * static_cast<uint32_t>(colour.green()) +
           65536u * static_cast<uint32_t>(colour.blue());
}

}  // namespace zt
