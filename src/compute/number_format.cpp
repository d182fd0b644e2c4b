#include "number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace zt {
namespace {

// A value as decimal digits: magnitude = 0.d1d2d3... x 10^point. No digits is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// The shortest digits that read back as the same T, so a float is not written with the
// tail of its binary error.
template <typename T>
Decimal ShortestDecimal(T v) {
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string text(buf, res.ptr);  // "d.ddde+XX"
    const size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits.push_back(text[i]);
    d.point = std::stoi(text.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
    return d;
}

Decimal IntegerDecimal(long long v) {
    Decimal d;
    d.negative = v < 0;
    // Through unsigned so that the most negative value has a magnitude too.
    unsigned long long m =
        d.negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.digits = std::to_string(m);
    d.point = static_cast<int>(d.digits.size());
    if (m == 0) {
        d.digits.clear();
        d.point = 0;
    }
    return d;
}

// Keeps the first `keep` digits, rounding the rest away: a half and more rounds up.
void RoundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0)
            ++d.digits[static_cast<size_t>(i)];
        else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Digit `index` counted from the first significant one (negative: leading zeros).
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size())
               ? d.digits[static_cast<size_t>(index)]
               : '0';
}

struct Pattern {
    QString prefix, suffix;
    int intDigits = 0;  // placeholders before the point
    int minInt = 0;     // of them '0'
    int minFrac = 0;
    int maxFrac = 0;
    bool exponent = false;
    bool plusSign = false;
    int minExp = 0;
};

bool IsPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

Pattern ParsePattern(const QString& text) {
    Pattern p;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !IsPlaceholder(text[i]) && text[i] != u'.')
        p.prefix += text[i++];
    for (; i < n && IsPlaceholder(text[i]); ++i) {
        ++p.intDigits;
        if (text[i] == u'0') ++p.minInt;
    }
    if (i < n && text[i] == u'.') {
        for (++i; i < n && IsPlaceholder(text[i]); ++i) {
            ++p.maxFrac;
            // A '0' after a '#' still makes every digit before it significant.
            if (text[i] == u'0') p.minFrac = p.maxFrac;
        }
    }
    if (i + 1 < n && (text[i] == u'E' || text[i] == u'e') &&
        (IsPlaceholder(text[i + 1]) || text[i + 1] == u'+' || text[i + 1] == u'-')) {
        p.exponent = true;
        ++i;
        if (text[i] == u'+' || text[i] == u'-') p.plusSign = text[i++] == u'+';
        for (; i < n && IsPlaceholder(text[i]); ++i)
            if (text[i] == u'0') ++p.minExp;
    }
    p.suffix = text.mid(i);
    return p;
}

void AppendFraction(QString& out, const Decimal& d, int first, const Pattern& p) {
    QString frac;
    for (int k = 0; k < p.maxFrac; ++k)
        frac += QLatin1Char(DigitAt(d, first + k));
    qsizetype len = frac.size();
    while (len > p.minFrac && frac[len - 1] == u'0')
        --len;
    if (len > 0) out += QLatin1Char('.') + frac.left(len);
}

QString FixedText(Decimal d, const Pattern& p) {
    RoundDigits(d, d.point + p.maxFrac);
    QString whole;
    for (int k = 0; k < d.point; ++k)
        whole += QLatin1Char(DigitAt(d, k));
    while (whole.size() < p.minInt)
        whole.prepend(QLatin1Char('0'));
    AppendFraction(whole, d, d.point, p);
    return whole;
}

QString ExponentText(Decimal d, const Pattern& p) {
    const int lead = std::max(1, p.intDigits);
    RoundDigits(d, lead + p.maxFrac);
    const int exp = d.digits.empty() ? 0 : d.point - lead;
    QString out;
    for (int k = 0; k < lead; ++k)
        out += QLatin1Char(DigitAt(d, k));
    if (d.digits.empty()) out = QString(std::max(1, p.minInt), QLatin1Char('0'));
    AppendFraction(out, d, lead, p);
    out += QLatin1Char('E');
    if (exp < 0)
        out += QLatin1Char('-');
    else if (p.plusSign)
        out += QLatin1Char('+');
    out += QString::number(std::abs(exp)).rightJustified(p.minExp, QLatin1Char('0'));
    return out;
}

bool HasNonZeroDigit(const QString& text) {
    for (QChar c : text)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

QString Render(const Decimal& d, const QString& patternText) {
    Pattern p = ParsePattern(patternText);
    if (p.intDigits == 0 && p.maxFrac == 0 && !p.exponent) {
        // No digits asked for (an empty or damaged DotString): the number as it reads.
        p.minInt = 1;
        p.maxFrac = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    }
    QString body = p.exponent ? ExponentText(d, p) : FixedText(d, p);
    if (d.negative && HasNonZeroDigit(body)) body.prepend(QLatin1Char('-'));
    return p.prefix + body + p.suffix;
}

template <typename T>
const char* NonFiniteName(T v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    return nullptr;
}

template <typename T>
bool NonFiniteText(T v, QString& out) {
    const char* name = NonFiniteName(v);
    if (name) out = QLatin1String(name);
    return name != nullptr;
}

char* WriteText(const char* text, char* out) {
    const size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

// The mantissa (with the value's sign) and the exponent FormatScientific writes for a
// finite value of at least 1e-9.
float Normalise(float value, int& exponent) {
    float m = std::fabs(value);
    int x = 0;
    // Halving the step would not help: a mantissa between 9.999 and 10 is left where it
    // is, and "#0.0" writes it 10.0 like its neighbours 9.95..9.999.
    while (!(m >= 1.0f && m <= 9.999f)) {
        if (m < 1.0f) {
            m *= 10.0f;
            --x;
        } else if (m >= 10.0f) {
            m /= 10.0f;
            ++x;
        } else {
            break;
        }
    }
    exponent = x;
    return value < 0 ? -m : m;
}

// What ShortestDecimal gives for a float, in a fixed array: a float has at most nine
// significant digits.
struct FloatDigits {
    bool negative = false;
    std::array<char, 12> digits{};
    int count = 0;
    int point = 0;

    [[nodiscard]] char At(int index) const {
        return index >= 0 && index < count ? digits[static_cast<size_t>(index)] : '0';
    }
};

// A magnitude that is a whole number below 2^24 (false for NaN), tested without a call
// to trunc.
bool IsSmallWhole(float m) {
    return m < 16777216.0f && static_cast<float>(static_cast<uint32_t>(m)) == m;
}

FloatDigits DigitsOf(float v) {
    FloatDigits f;
    f.negative = std::signbit(v);
    const float m = std::fabs(v);
    char buf[48];
    if (IsSmallWhole(m)) {
        // A whole float below 2^24 is exact, and no shorter decimal reads back as it:
        // its digits are those of the integer.
        const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(m)).ptr;
        f.count = static_cast<int>(end - buf);
        std::memcpy(f.digits.data(), buf, static_cast<size_t>(f.count));
        f.point = f.count;
    } else {
        const char* end =
            std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific).ptr;
        const char* e = std::find(static_cast<const char*>(buf), end, 'e');  // "d.ddde+XX"
        for (const char* c = buf; c < e; ++c)
            if (*c != '.') f.digits[static_cast<size_t>(f.count++)] = *c;
        int exp = 0;
        (void)std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exp);
        f.point = exp + 1;
    }
    while (f.count > 0 && f.digits[static_cast<size_t>(f.count - 1)] == '0')
        --f.count;
    if (f.count == 0) f.point = 0;
    return f;
}

// RoundDigits on the fixed array.
void RoundFloatDigits(FloatDigits& f, int keep) {
    if (keep >= f.count) return;
    if (keep < 0) {
        f.count = f.point = 0;
        return;
    }
    const bool up = f.digits[static_cast<size_t>(keep)] >= '5';
    f.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && f.digits[static_cast<size_t>(i)] == '9')
            f.digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++f.digits[static_cast<size_t>(i)];
        } else {
            // Every digit kept was a 9: a 1 and zeros, which fall away.
            f.digits[0] = '1';
            f.count = 1;
            ++f.point;
        }
    }
    while (f.count > 0 && f.digits[static_cast<size_t>(f.count - 1)] == '0')
        --f.count;
    if (f.count == 0) f.point = 0;
}

// The widest places a NumberWriter takes, so that its text fits kNumberTextCapacity:
// sign, 40 whole places (a float reaches 39), point, 40 fraction places.
constexpr int kMaxWriterPlaces = 40;
static_assert(1 + kMaxWriterPlaces + 1 + kMaxWriterPlaces <= kNumberTextCapacity);

template <typename T>
T HalfEven(T v) {
    if (!std::isfinite(v)) return v;
    const T lower = std::floor(v);
    const T diff = v - lower;
    if (diff < T(0.5)) return lower;
    if (diff > T(0.5)) return lower + 1;
    return std::fmod(lower, T(2)) == 0 ? lower : lower + 1;
}

}  // namespace

QString FormatNumber(double value, const QString& pattern) {
    QString text;
    if (NonFiniteText(value, text)) return text;
    return Render(ShortestDecimal(value), pattern);
}

QString FormatNumber(float value, const QString& pattern) {
    QString text;
    if (NonFiniteText(value, text)) return text;
    return Render(ShortestDecimal(value), pattern);
}

QString FormatInteger(long long value, const QString& pattern) {
    return Render(IntegerDecimal(value), pattern);
}

QString FormatScientific(float value) {
    QString text;
    if (NonFiniteText(value, text)) return text;
    if (std::fabs(value) < 1e-9f) return QStringLiteral("0.0E00");
    int x = 0;
    const float m = Normalise(value, x);
    return FormatNumber(m, QStringLiteral("#0.0")) + QLatin1Char('E') +
           FormatNumber(x, QStringLiteral("#00"));
}

NumberWriter::NumberWriter(const QString& pattern) {
    const Pattern p = ParsePattern(pattern);
    covers_ = p.prefix.isEmpty() && p.suffix.isEmpty() && !p.exponent &&
              p.intDigits + p.maxFrac > 0 && p.minInt <= kMaxWriterPlaces &&
              p.maxFrac <= kMaxWriterPlaces;
    minInt_ = p.minInt;
    minFrac_ = p.minFrac;
    maxFrac_ = p.maxFrac;
}

// FixedText and Render's sign, on the fixed array.
char* NumberWriter::Write(float value, char* out) const {
    if (!covers_) return nullptr;
    const float m = std::fabs(value);
    if (minInt_ == 1 && maxFrac_ == 0 && IsSmallWhole(m)) {
        // The strains: whole numbers in whole places, written as the integers they are.
        if (value < 0) *out++ = '-';
        return std::to_chars(out, out + kNumberTextCapacity, static_cast<uint32_t>(m)).ptr;
    }
    if (const char* name = NonFiniteName(value)) return WriteText(name, out);
    FloatDigits f = DigitsOf(value);
    RoundFloatDigits(f, f.point + maxFrac_);
    // Every digit left lies in the places written, so any digit at all is a non-zero one.
    if (f.negative && f.count > 0) *out++ = '-';
    const int whole = std::max(f.point, 0);
    for (int k = whole; k < minInt_; ++k)
        *out++ = '0';
    for (int k = 0; k < whole; ++k)
        *out++ = f.At(k);
    int frac = maxFrac_;
    while (frac > minFrac_ && f.At(f.point + frac - 1) == '0')
        --frac;
    if (frac > 0) {
        *out++ = '.';
        for (int k = 0; k < frac; ++k)
            *out++ = f.At(f.point + k);
    }
    return out;
}

char* WriteScientific(float value, char* out) {
    if (const char* name = NonFiniteName(value)) return WriteText(name, out);
    if (std::fabs(value) < 1e-9f) return WriteText("0.0E00", out);
    static const NumberWriter mantissa(QStringLiteral("#0.0"));
    static const NumberWriter exponent(QStringLiteral("#00"));
    int x = 0;
    out = mantissa.Write(Normalise(value, x), out);
    *out++ = 'E';
    // A small whole number: its float has the same digits as the integer.
    return exponent.Write(static_cast<float>(x), out);
}

float RoundHalfEven(float value) {
    return HalfEven(value);
}
double RoundHalfEven(double value) {
    return HalfEven(value);
}

int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double r = HalfEven(value);
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

}  // namespace zt
