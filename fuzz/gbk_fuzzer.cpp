// Any bytes as a GBK text field: decoding must end and stay inside the field, and the
// fixed-width writer must give exactly the field's width, never split a character, and
// bring back what it was given whenever the text fits.

#include <algorithm>

#include "fuzz_support.h"
#include "model/gbk_text.h"

namespace zt {
namespace {

constexpr QChar kReplacement(0xFFFD);

// The field widths the files use: units and descriptions, notes, and a wide one.
constexpr int kWidths[] = {1, 5, 21, 64};

void CheckFixedField(const QString& text, int width) {
    const QByteArray field = ToFixedGbk(text, width);
    ZT_FUZZ_CHECK(field.size() == width);
    // No half of a two-byte character at the end: the field decodes without a stray byte.
    const QString back = FromFixedGbk(field.constData(), width);
    ZT_FUZZ_CHECK(back.count(kReplacement) <= text.count(kReplacement));
    const QByteArray gbk = EncodeGbk(text);
    if (gbk.size() <= width && !text.contains(QChar(0)) && !text.contains(kReplacement))
        ZT_FUZZ_CHECK(back == text.trimmed());
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    const QByteArray bytes = fuzz::InputBytes(data, size);
    const QString text = DecodeGbk(bytes);
    // Every input byte yields at most one character.
    ZT_FUZZ_CHECK(text.size() <= bytes.size());
    // Once decoded, a text goes through GBK and back unchanged, but for the marks of
    // foreign bytes, which GBK cannot hold and the writer stores as '?'.
    QString stored = text;
    stored.replace(kReplacement, QLatin1Char('?'));
    ZT_FUZZ_CHECK(DecodeGbk(EncodeGbk(text)) == stored);

    for (const int width : kWidths) {
        const int n = std::min<int>(width, static_cast<int>(size));
        // A field read straight from a file's bytes, cut anywhere.
        QByteArray field(width, ' ');
        std::copy_n(bytes.constData(), n, field.data());
        (void)FromFixedGbk(field.constData(), width);
        CheckFixedField(text, width);
    }
    FixedText<21> note;
    note.setText(text);
    ZT_FUZZ_CHECK(note.text() == FromFixedGbk(note.bytes.data(), 21));
    return 0;
}
