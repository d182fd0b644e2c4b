#include "note_column.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "export_fields.h"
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
    QByteArray field;
    AppendColumn(field, StoredNoteText(note), kNoteColumn);
    if (field.size() > kMaxBytes) {
        longer_ = field;
        static const Column kNone;
        return kNone;
    }
    c.note = note;
    c.size = static_cast<int8_t>(field.size());
    std::copy(field.cbegin(), field.cend(), c.bytes.begin());
    recent_.Filled([](const Column& made) { return HashOf(made.note); });
    return recent_.Slot(hash);
}

}  // namespace zt
