#include "strain_factor.h"

#include <QtGlobal>

namespace zt {

float StrainFactor(const BoxParams& box, int point) {
    Q_ASSERT(point >= 0 && point < kPointSlots);
    const auto j = static_cast<size_t>(point);
    // Every step is stored as float on purpose: the figures must match the boxes' own
    // single-precision arithmetic, not a more exact double result.
    const float a = box.BoxScale * box.Correction[j];
    const float k = box.GaugeFactor[j] / 1000.0f;
    const float b = 2.0f * a / k;
    const float lead = box.LeadRes[j] / 100.0f;
    const float gauge = box.GaugeRes[j] / 100.0f;
    const float c = b * (1.0f + lead / gauge);
    const float mu = box.Poisson[j];
    switch (box.ModeOfPoint(point)) {
        case 0: {
            // Quarter bridge with a gauge other than 120 ohm against the box's own
            // 120 ohm completion.
            const float r = 120.0f / gauge;
            return c * (r + 2.0f + 1.0f / r) / 4.0f;
        }
        case 2:
            return c / (1.0f + mu);
        case 3:
            return c / 2.0f;
        case 4:
            return c / (1.0f + mu) / 2.0f;
        case 5:
            return c / 4.0f;
        default:  // mode 1, and any unknown code
            return c;
    }
}

float StrainFactor(const BoxRecords& table, int box, int point) {
    Q_ASSERT(box >= 0 && box < kBoxCount);
    return StrainFactor(table[static_cast<size_t>(box)], point);
}

}  // namespace zt
