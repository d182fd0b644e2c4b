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

// The note of each item where it differs from the item's before, in order.
template <typename Items, typename NoteOf>
std::vector<const NoteText*> ChangesOfNote(const Items& items, const NoteOf& noteOf) {
    std::vector<const NoteText*> changes;
    for (const auto& item : items) {
        const NoteText& note = noteOf(item);
        if (changes.empty() || !(note == *changes.back())) changes.push_back(&note);
    }
    return changes;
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
            const Column* made = TakePrepared(note);
            if (!made) made = &Made(note);
            if (made->size < 0) return {longer_.constData(), static_cast<size_t>(longer_.size())};
            if (!replaying_ && order_.size() < kMaxOrder) {
                order_.push_back(*made);
                last_ = &order_.back();
            } else {
                last_ = made;
            }
        }
    }
    return {last_->bytes.data(), static_cast<size_t>(last_->size)};
}

const NoteColumn::Column* NoteColumn::TakePrepared(const NoteText& note) {
    if (nextPrepared_ >= prepared_.size() || !(prepared_[nextPrepared_].note == note))
        return nullptr;
    const Column& c = prepared_[nextPrepared_++];
    return c.Used() ? &c : nullptr;
}

const NoteColumn::Column& NoteColumn::Made(const NoteText& note) {
    const uint64_t hash = HashOf(note);
    Column& c = recent_.Slot(hash);
    if (c.Used() && c.note == note) return c;
    Column made;
    if (!MadeAscii(note, made)) {
        QByteArray field;
        AppendColumn(field, StoredNoteText(note), kNoteColumn);
        if (field.size() > kMaxBytes) {
            longer_ = field;
            static const Column kNone;
            return kNone;
        }
        Fill(made, note, field, kNoteColumn);
    }
    Keep(made);
    return recent_.Slot(hash);
}

bool NoteColumn::MadeAscii(const NoteText& note, Column& c) {
    const std::string_view stored = note.storedBytes();
    if (!IsAscii(stored)) return false;
    // GBK keeps ASCII as it is, a byte a character.
    const auto chars = std::min<qsizetype>(static_cast<qsizetype>(stored.size()), kNoteColumn);
    Fill(c, note, QByteArrayView(stored.data(), chars), chars);
    return true;
}

void NoteColumn::Fill(Column& c, const NoteText& note, QByteArrayView gbk, qsizetype chars) {
    c.note = note;
    c.size = static_cast<int8_t>(gbk.size() + kNoteColumn - chars);
    std::copy(gbk.cbegin(), gbk.cend(), c.bytes.begin());
    std::fill(c.bytes.begin() + gbk.size(), c.bytes.begin() + c.size, ' ');
}

void NoteColumn::Keep(const Column& c) {
    recent_.Slot(HashOf(c.note)) = c;
    recent_.Filled([](const Column& made) { return HashOf(made.note); });
}

void NoteColumn::Prepare(const std::vector<SampleBlock>& blocks) {
    if (replaying_) return;  // the walk before has made them
    PrepareChanges(ChangesOfNote(
        blocks, [](const SampleBlock& b) -> const NoteText& { return b.SampleNote; }));
}

void NoteColumn::Prepare(const std::vector<NoteText>& notes) {
    if (replaying_) return;
    PrepareChanges(ChangesOfNote(notes, [](const NoteText& n) -> const NoteText& { return n; }));
}

void NoteColumn::PrepareChanges(const std::vector<const NoteText*>& changes) {
    // A change of note at most per block: room for the first run at once, not grown a
    // column at a time (later runs grow it as a vector grows).
    if (order_.empty()) order_.reserve(std::min(kMaxOrder, changes.size()));
    last_ = nullptr;  // it may point into the columns of the run before
    prepared_.assign(changes.size(), Column{});
    nextPrepared_ = 0;
    // The columns kept from before are copied at once: a column kept for a later note of
    // the run may take their slot.
    std::vector<size_t> wanted;
    for (size_t i = 0; i < changes.size(); ++i) {
        const NoteText& note = *changes[i];
        const Column& c = recent_.Slot(HashOf(note));
        if (c.Used() && c.note == note)
            prepared_[i] = c;
        else if (!MadeAscii(note, prepared_[i]))
            wanted.push_back(i);
    }
    if (wanted.empty()) return;
    std::vector<const char*> fields;
    fields.reserve(wanted.size());
    for (const size_t i : wanted)
        fields.push_back(changes[i]->bytes.data());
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
    for (size_t w = 0; w < wanted.size(); ++w) {
        const qsizetype end = gbk.indexOf('\0', at);
        if (end < 0) return;
        const QByteArrayView bytes = QByteArrayView(gbk).sliced(at, end - at);
        at = end + 1;
        if (bytes.size() + kNoteColumn - cut[w].size() > kMaxBytes) continue;  // Made says why
        Column& c = prepared_[wanted[w]];
        Fill(c, *changes[wanted[w]], bytes, cut[w].size());
        Keep(c);
    }
}

}  // namespace zt
