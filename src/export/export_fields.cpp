#include "export_fields.h"

#include <algorithm>

#include "model/gbk_text.h"

namespace zt {

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

QString StoredNoteText(const NoteText& note) {
    const std::string_view stored = note.storedBytes();
    const auto n = static_cast<qsizetype>(stored.size());
    // GBK keeps ASCII as it is; most notes are plain ASCII and skip the converter.
    if (IsAscii(stored)) return QString::fromLatin1(stored.data(), n);
    return DecodeGbk(QByteArray(stored.data(), n));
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
