#include "cell_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zt {
namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Length of the digit run starting at i.
qsizetype Digits(const QString& t, qsizetype i) {
    qsizetype n = 0;
    while (i + n < t.size() && IsDigit(t[i + n]))
        ++n;
    return n;
}

}  // namespace

double LeadingValue(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype whole = Digits(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        fraction = Digits(text, i + 1);
        i += 1 + fraction;
    }
    if (whole + fraction == 0) return 0;
    if (i < text.size() &&
        (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype exponent = Digits(text, j);
        if (exponent > 0) i = j + exponent;
    }
    std::string number = text.mid(start, i - start).toStdString();
    for (char& c : number) {
        if (c == 'd' || c == 'D') c = 'e';
    }
    // strtod of the C locale: the decimal point is always '.'.
    return std::strtod(number.c_str(), nullptr);
}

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
