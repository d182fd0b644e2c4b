#include "gbk_text.h"

#include <iconv.h>

#include <QList>
#include <algorithm>
#include <cerrno>

namespace zt {
namespace {

// A conversion descriptor kept for the thread's life: opening one loads glibc's tables,
// which costs more than converting a field, and a box table holds about a thousand.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    [[nodiscard]] bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    [[nodiscard]] iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// True when every unit is below 0x80, where GBK, UTF-8 and Latin-1 agree.
template <typename Unit>
bool AllAscii(const Unit* units, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<uint32_t>(units[i]) >= 0x80) return false;
    }
    return true;
}

// One iconv conversion of a whole buffer. On a sequence the target cannot hold, the
// substitute is written and one source unit is skipped, so a conversion always ends.
QByteArray Convert(const Converter& converter, const QByteArray& in, const QByteArray& sub,
                   size_t skipUnit) {
    if (!converter.valid()) return {};
    iconv_t cd = converter.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[256];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): substitute and skip.
        out.append(sub);
        const size_t skip = std::min(skipUnit, srcLeft);
        src += skip;
        srcLeft -= skip;
    }
    return out;
}

// The GBK bytes of text that is not all ASCII.
QByteArray EncodeWide(QStringView text) {
    thread_local const Converter toGbk("GBK", "UCS-4LE");
    const QList<uint> codePoints = text.toUcs4();
    const QByteArray ucs4 = QByteArray::fromRawData(
        reinterpret_cast<const char*>(codePoints.constData()), codePoints.size() * 4);
    return Convert(toGbk, ucs4, "?", 4);
}

// The text of GBK bytes that are not all ASCII.
QString DecodeWide(const QByteArray& bytes) {
    thread_local const Converter fromGbk("UTF-8", "GBK");
    const QByteArray utf8 = Convert(fromGbk, bytes, "\xEF\xBF\xBD", 1);
    return QString::fromUtf8(utf8);
}

}  // namespace

QByteArray EncodeGbk(const QString& text) {
    if (AllAscii(text.utf16(), text.size())) return text.toLatin1();
    return EncodeWide(text);
}

QString DecodeGbk(const QByteArray& bytes) {
    if (AllAscii(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()))
        return QString::fromLatin1(bytes);
    return DecodeWide(bytes);
}

// A NUL is no byte of a two-byte GBK character, so a field's last byte meets the NUL
// after it as it meets the field's end alone (a lead byte left without its second
// becomes U+FFFD either way), and each NUL comes back as a NUL of its own.
QString DecodeGbkFields(const std::vector<const char*>& fields, int width) {
    QByteArray joined;
    joined.reserve(static_cast<qsizetype>(fields.size()) * (width + 1));
    for (const char* field : fields) {
        const char* end = std::find(field, field + width, '\0');
        joined.append(field, end - field).append('\0');
    }
    return DecodeWide(joined);
}

// GBK writes a NUL as a NUL and no other character with a NUL byte.
QByteArray EncodeGbkTexts(const std::vector<QStringView>& texts) {
    QString joined;
    qsizetype size = 0;
    for (const QStringView text : texts)
        size += text.size() + 1;
    joined.reserve(size);
    for (const QStringView text : texts)
        joined.append(text).append(QChar(0));
    return EncodeWide(joined);
}

bool GbkCanHold(const QString& text) {
    return DecodeGbk(EncodeGbk(text)) == text;
}

qsizetype WholeGbkLength(const char* gbk, qsizetype size, qsizetype limit) {
    // GBK is one byte below 0x80 and two bytes from a lead byte 0x81..0xFE on.
    const qsizetype end = std::min(size, limit);
    qsizetype keep = 0;
    while (keep < end) {
        const qsizetype len = static_cast<unsigned char>(gbk[keep]) >= 0x81 ? 2 : 1;
        if (keep + len > end) break;
        keep += len;
    }
    return keep;
}

QByteArray ToFixedGbk(const QString& text, int width) {
    const QByteArray gbk = EncodeGbk(text);
    const qsizetype keep = WholeGbkLength(gbk.constData(), gbk.size(), width);
    QByteArray field = gbk.left(keep);
    field.append(width - keep, ' ');
    return field;
}

QString FromFixedGbk(const char* bytes, int width) {
    // A field may end in a NUL when an old writer left it unpadded; stop there.
    int len = 0;
    while (len < width && bytes[len] != '\0')
        ++len;
    // Old writers cut a note at the field's width, also inside a character.
    return DecodeGbk(QByteArray(bytes, WholeGbkLength(bytes, len, len))).trimmed();
}

}  // namespace zt
