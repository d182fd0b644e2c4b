/*
 * Formats a float to seven significant digits, so 0.4f reads 0.4.
 */
#include "axis_text.h"

namespace zt {

QString AxisText(float value) {
    return QString::number(double{value}, 'g', 7);
}

}  // namespace zt
