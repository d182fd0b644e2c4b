#pragma once
// Texts in the boxes' files are GBK bytes in fixed-width fields padded with blanks.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace zt {

// GBK bytes of a text; characters GBK cannot hold become '?'.
QByteArray EncodeGbk(const QString& text);
// Text of GBK bytes; bytes that are not GBK become U+FFFD.
QString DecodeGbk(const QByteArray& bytes);
// True when the GBK bytes of text give back text exactly: no character was lost to '?'
// (an emoji, most scripts outside Chinese, Latin, Greek and Cyrillic).
[[nodiscard]] bool GbkCanHold(const QString& text);
// How many of the first `limit` bytes of gbk end on a character boundary: a two-byte
// character cut in half at the limit is left out rather than shown as garbage.
[[nodiscard]] qsizetype WholeGbkLength(const char* gbk, qsizetype size, qsizetype limit);

// DecodeGbk of each field's bytes up to its first NUL (at most `width` bytes), for a run
// of fixed-width fields in one conversion: the texts in the order of the fields, each
// followed by a NUL, in one string. The notes of a run of samples cost one call of the
// converter this way, not one each.
[[nodiscard]] QString DecodeGbkFields(const std::vector<const char*>& fields, int width);
// EncodeGbk of each text (none may hold a NUL), in one conversion: their GBK bytes in
// order, each followed by a NUL.
[[nodiscard]] QByteArray EncodeGbkTexts(const std::vector<QStringView>& texts);

// The GBK bytes of a text cut at width and padded with blanks to it. The cut never
// splits a two-byte character: old programs would show the half as garbage.
QByteArray ToFixedGbk(const QString& text, int width);
// The text of a fixed-width field with blanks trimmed on both sides.
QString FromFixedGbk(const char* bytes, int width);

// A fixed-width text field kept as its stored bytes, so that a record read from a file
// is written back byte for byte, whatever those bytes are.
template <size_t N>
struct FixedText {
    std::array<char, N> bytes{};

    static constexpr int kWidth = static_cast<int>(N);
    [[nodiscard]] QString text() const { return FromFixedGbk(bytes.data(), kWidth); }
    // The bytes as they are stored, up to the NUL that ends them (if any).
    [[nodiscard]] std::string_view storedBytes() const {
        return {bytes.data(),
                static_cast<size_t>(std::find(bytes.begin(), bytes.end(), '\0') - bytes.begin())};
    }
    void setText(const QString& t) {
        const QByteArray b = ToFixedGbk(t, kWidth);
        std::copy(b.begin(), b.end(), bytes.begin());
    }
    bool operator==(const FixedText&) const = default;
};

}  // namespace zt
