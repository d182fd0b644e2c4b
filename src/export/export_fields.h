#pragma once
// Field helpers both exports share.

#include <QByteArray>
#include <QString>
#include <string_view>

#include "model/sample_block.h"

namespace zt {

// The note of a block as it is stored, blanks kept: the exports write it untrimmed. A
// NUL ends it, as it ends every stored text field.
[[nodiscard]] QString StoredNoteText(const NoteText& note);

// True when text is plain ASCII, which GBK writes as it is, one byte a character.
[[nodiscard]] bool IsAscii(const QString& text);
// The same of bytes, which GBK then reads as they are.
[[nodiscard]] bool IsAscii(std::string_view bytes);

// Appends text cut or padded with blanks to `width` characters, in GBK. Widths count
// characters, not bytes: that is how the head line's Chinese titles come to stand over
// their columns ("采样时间" in 26 characters is 30 bytes, as wide as a time).
void AppendColumn(QByteArray& line, const QString& text, int width);

}  // namespace zt
