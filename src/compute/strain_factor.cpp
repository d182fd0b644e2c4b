#include "strain_factor.h"

#include <QtGlobal>

namespace zt {

float StrainFactor(const BoxParams& box, int point) {
    Q_ASSERT(point >= 0 && point < kPointSlots);
    const auto j = static_cast<size_t>(point);
    // A, B and C are stored as float on purpose, the rest is worked in double and the
    // result rounded once: that is how the boxes' figures were made, and what gives
    // 1.3148810 for a 350 ohm gauge where float all the way gives 1.3148808.
    const float a = box.BoxScale * box.Correction[j];
    const double gaugeFactor = box.GaugeFactor[j] / 1000.0;
    const auto b = static_cast<float>(2.0 * a / gaugeFactor);
    const double lead = box.LeadRes[j] / 100.0;
    const double gauge = box.GaugeRes[j] / 100.0;
    const auto c = static_cast<float>(b * (1.0 + lead / gauge));
    const double mu = box.Poisson[j];
    double factor = c;
    switch (box.ModeOfPoint(point)) {
        case 0: {
            // A quarter bridge whose gauge is not the 120 ohm of the box's completion.
            const double k = 120.0 / gauge;
            factor = c * (k + 2.0 + 1.0 / k) / 4.0;
            break;
        }
        case 2:
            factor = c / (1.0 + mu);
            break;
        case 3:
            factor = c / 2.0;
            break;
        case 4:
            factor = c / (1.0 + mu) / 2.0;
            break;
        case 5:
            factor = c / 4.0;
            break;
        default:  // mode 1, and any unknown code
            break;
    }
    return static_cast<float>(factor);
}

float StrainFactor(const BoxRecords& table, int box, int point) {
    Q_ASSERT(box >= 0 && box < kBoxCount);
    return StrainFactor(table[static_cast<size_t>(box)], point);
}

}  // namespace zt
