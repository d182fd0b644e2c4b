#pragma once
// The window arrangement is kept in twips, as the operator's old screens were drawn; Qt
// wants pixels. One pixel is fifteen twips on every screen this program targets.

#include <cmath>

namespace zt {

inline constexpr int kTwipsPerPixel = 15;

[[nodiscard]] inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}
[[nodiscard]] inline int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace zt
