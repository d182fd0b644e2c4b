/*
 * Judges rosette groups from plain values, without touching widgets. PointOfField turns typed text
 * into the numbers that ValidateRosettes checks group by group, while FirstNonNumberField looks at
 * the raw texts, because the conversion no longer shows what was typed.
 */
#include "rosette_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cell_text.h"
#include "compute/rosette.h"
#include "compute/typed_number.h"

namespace zt {
namespace {

// Each point is compared with the ones before it, so 5, 6, 5 fails at the third gauge. A type
// without gauges passes.
bool GroupValid(const RosetteEntry& e) {
    const int gauges = RosetteElementCount(e.type);
    for (int i = 0; i < gauges; ++i) {
        const int p = e.points[static_cast<size_t>(i)];
        if (p < 1 || p > kHighestRosettePoint) return false;
        for (int j = 0; j < i; ++j) {
            if (e.points[static_cast<size_t>(j)] == p) return false;
        }
    }
    return true;
}

}  // namespace

int ValidateRosettes(const RosetteEntries& entries) {
    for (int k = 0; k < kRosetteGroups; ++k) {
        if (!GroupValid(entries[static_cast<size_t>(k)])) return k + 1;
    }
    return 0;
}

std::optional<RosetteField> FirstNonNumberField(const RosetteEntries& entries,
                                                const RosetteFieldTexts& texts) {
    for (int k = 0; k < kRosetteGroups; ++k) {
        const auto group = static_cast<size_t>(k);
        for (int g = 0; g < RosetteElementCount(entries[group].type); ++g) {
            const QString& text = texts[group][static_cast<size_t>(g)];
            if (!text.trimmed().isEmpty() && !IsNumberText(text)) return RosetteField{k + 1, g + 1};
        }
    }
    return std::nullopt;
}

// Clamps instead of wrapping: 12.7 gives 12, 40000 gives 32767 and -40000 gives -32768; a NaN
// gives 0.
int16_t PointOfField(const QString& text) {
    const double whole = std::trunc(LeadingValue(text));
    constexpr double lo = std::numeric_limits<int16_t>::min();
    constexpr double hi = std::numeric_limits<int16_t>::max();
    if (!(whole >= lo)) return whole < 0 ? static_cast<int16_t>(lo) : 0;
    return static_cast<int16_t>(std::min(whole, hi));
}

}  // namespace zt
