/*
 * Guards and prints float fields: the range test also rejects NaN and infinity, and the text is
 * independent of the locale, with an upper-case exponent.
 */
#include "cell_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace zt {

bool FitsFloat(double value) {
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

QString GeneralText(float value) {
    std::array<char, 32> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    QString text = QString::fromLatin1(buf.data(), res.ptr - buf.data());
    return text.toUpper();
}

}  // namespace zt
