#include "export_fields.h"

#include <algorithm>

#include "model/gbk_text.h"

namespace zt {

bool IsAscii(const char* bytes, qsizetype n) {
    return std::all_of(bytes, bytes + n,
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString StoredNoteText(const NoteText& note) {
    const char* bytes = note.bytes.data();
    const auto end = std::find(bytes, bytes + NoteText::kWidth, '\0');
    const auto n = static_cast<qsizetype>(end - bytes);
    // GBK keeps ASCII as it is; most notes are plain ASCII and skip the converter.
    if (IsAscii(bytes, n)) return QString::fromLatin1(bytes, n);
    return DecodeGbk(QByteArray(bytes, n));
}

void AppendColumn(QByteArray& line, const QString& text, int width) {
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    if (!IsAscii(text)) {
        line.append(EncodeGbk(text.left(n)));
    } else {
        // Values, times and blanks are ASCII: written as they are, with no conversion
        // and no temporary text on the way (a full export writes millions of them).
        for (qsizetype i = 0; i < n; ++i)
            line.append(static_cast<char>(text[i].unicode()));
    }
    line.append(width - n, ' ');
}

}  // namespace zt
