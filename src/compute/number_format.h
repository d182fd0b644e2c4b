#pragma once
// Every number text of the program is made here, so that the grid, the exports, the
// printout and the dialogs write the same value the same way.
//
// A pattern holds '0' (a digit always written), '#' (a digit written only when
// significant), '.' (the decimal point) and optionally an exponent part "E00" ("E+00"
// writes the sign of a positive exponent too). Characters before and after the digits
// are copied as they stand. A fraction whose digits all fall away takes its point with
// it ("0.###" writes 2, not "2."), and a value that rounds to zero is never "-0".
//
// Halves: a pattern text rounds a half away from zero, on the shortest decimal form of
// the value (the digits that read back as the same float or double): 0.125 with "0.00"
// is 0.13, 2.5 with "0" is 3, and a float 2.08 stays 2.08 whatever its binary error.
// Conversions of a value to a whole number are different: they round a half to even
// (RoundHalfEven), and the whole number is then written with "0".
//
// NaN and the infinities are written "NaN", "INF" and "-INF" by every function here.

#include <QString>
#include <concepts>

namespace zt {

[[nodiscard]] QString FormatNumber(double value, const QString& pattern);
[[nodiscard]] QString FormatNumber(float value, const QString& pattern);
[[nodiscard]] QString FormatInteger(long long value, const QString& pattern);

template <std::integral T>
[[nodiscard]] QString FormatNumber(T value, const QString& pattern) {
    return FormatInteger(static_cast<long long>(value), pattern);
}

// A stress or any other value in the form "#0.0" mantissa, "E", "#00" exponent:
// 20 gives 2.0E01, -7 gives -7.0E00, 996 gives 10.0E02, magnitudes below 1e-9 give
// 0.0E00. A mantissa that stays between 9.999 and 10 after normalising (99995 and
// the like) is written as it rounds, 10.0 with its exponent: 99995 gives 10.0E04.
[[nodiscard]] QString FormatScientific(float value);

// Room a NumberWriter or WriteScientific text needs at its `out`.
inline constexpr int kNumberTextCapacity = 96;

// FormatNumber's text of a float as ASCII bytes in the caller's buffer, with the pattern
// read once and nothing allocated: for texts written by the million (the text export).
// It covers patterns of digit placeholders with an optional point and nothing before,
// after or behind them ("0", "00", "#0.0", every DotString); for any other pattern
// Covers() is false and Write gives nullptr, so the caller uses FormatNumber.
class NumberWriter {
  public:
    explicit NumberWriter(const QString& pattern);

    [[nodiscard]] bool Covers() const { return covers_; }
    // Writes the text at out and returns its end (nullptr when not covered).
    [[nodiscard]] char* Write(float value, char* out) const;

  private:
    bool covers_ = false;
    int minInt_ = 0;
    int minFrac_ = 0;
    int maxFrac_ = 0;
};

// FormatScientific's text, written at out like NumberWriter::Write; returns its end.
[[nodiscard]] char* WriteScientific(float value, char* out);

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// NaN and infinities come back unchanged.
[[nodiscard]] float RoundHalfEven(float value);
[[nodiscard]] double RoundHalfEven(double value);
// The same as an int; values beyond the int range are clamped, NaN gives 0.
[[nodiscard]] int RoundToInt(double value);

}  // namespace zt
