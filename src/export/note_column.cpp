#include "note_column.h"

#include <QByteArrayView>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <functional>

#include "export_fields.h"
#include "model/gbk_text.h"
#include "text_lines.h"

namespace zt {
namespace {

// A note per pass of the largest test (timed sampling numbers its passes' notes): 2 MB.
constexpr size_t kMaxOrder = size_t{1} << 15;

uint64_t HashOf(const NoteText& note) {
    return std::hash<std::string_view>()(std::string_view(note.bytes.data(), note.bytes.size()));
}

}  // namespace

void NoteColumn::Rewind() {
    replaying_ = true;
    next_ = 0;
    last_ = nullptr;
}

std::string_view NoteColumn::Of(const NoteText& note) {
    if (!last_ || !(note == last_->note)) {
        if (replaying_ && next_ < order_.size() && order_[next_].note == note) {
            last_ = &order_[next_++];
        } else {
            const Column& made = Made(note);
            if (made.size < 0) return {longer_.constData(), static_cast<size_t>(longer_.size())};
            if (!replaying_ && order_.size() < kMaxOrder) {
                order_.push_back(made);
                last_ = &order_.back();
            } else {
                last_ = &made;
            }
        }
    }
    return {last_->bytes.data(), static_cast<size_t>(last_->size)};
}

const NoteColumn::Column& NoteColumn::Made(const NoteText& note) {
    const uint64_t hash = HashOf(note);
    Column& c = recent_.Slot(hash);
    if (c.size >= 0 && c.note == note) return c;
    if (const std::string_view stored = note.storedBytes(); IsAscii(stored)) {
        // GBK keeps ASCII as it is, a byte a character.
        const auto chars = std::min<qsizetype>(static_cast<qsizetype>(stored.size()), kNoteColumn);
        Keep(note, QByteArrayView(stored.data(), chars), chars);
        return recent_.Slot(hash);
    }
    QByteArray field;
    AppendColumn(field, StoredNoteText(note), kNoteColumn);
    if (field.size() > kMaxBytes) {
        longer_ = field;
        static const Column kNone;
        return kNone;
    }
    Keep(note, field, kNoteColumn);
    return recent_.Slot(hash);
}

void NoteColumn::Keep(const NoteText& note, QByteArrayView gbk, qsizetype chars) {
    Column& c = recent_.Slot(HashOf(note));
    c.note = note;
    c.size = static_cast<int8_t>(gbk.size() + kNoteColumn - chars);
    std::copy(gbk.cbegin(), gbk.cend(), c.bytes.begin());
    std::fill(c.bytes.begin() + gbk.size(), c.bytes.begin() + c.size, ' ');
    recent_.Filled([](const Column& made) { return HashOf(made.note); });
}

void NoteColumn::Prepare(const std::vector<SampleBlock>& blocks) {
    if (replaying_) return;  // the walk before has made them
    // A change of note at most per block: room for the first run at once, not grown a
    // column at a time (later runs grow it as a vector grows).
    if (order_.empty()) order_.reserve(std::min(kMaxOrder, blocks.size()));
    std::vector<const NoteText*> wanted;
    for (const SampleBlock& block : blocks) {
        const NoteText& note = block.SampleNote;
        if (!wanted.empty() && note == *wanted.back()) continue;
        const Column& c = recent_.Slot(HashOf(note));
        if ((c.size >= 0 && c.note == note) || IsAscii(note.storedBytes())) continue;
        wanted.push_back(&note);
    }
    if (wanted.size() < 2) return;
    std::vector<const char*> fields;
    fields.reserve(wanted.size());
    for (const NoteText* note : wanted)
        fields.push_back(note->bytes.data());
    // Each text cut to the column's characters, as AppendColumn cuts it.
    const QString texts = DecodeGbkFields(fields, NoteText::kWidth);
    std::vector<QStringView> cut;
    cut.reserve(wanted.size());
    for (qsizetype at = 0; at < texts.size();) {
        const qsizetype end = texts.indexOf(QChar(0), at);
        if (end < 0) return;
        cut.push_back(QStringView(texts).sliced(at, end - at).left(kNoteColumn));
        at = end + 1;
    }
    if (cut.size() != wanted.size()) return;
    const QByteArray gbk = EncodeGbkTexts(cut);
    qsizetype at = 0;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const qsizetype end = gbk.indexOf('\0', at);
        if (end < 0) return;
        const QByteArrayView bytes = QByteArrayView(gbk).sliced(at, end - at);
        at = end + 1;
        if (bytes.size() + kNoteColumn - cut[i].size() <= kMaxBytes)
            Keep(*wanted[i], bytes, cut[i].size());
    }
}

}  // namespace zt
