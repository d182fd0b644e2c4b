#pragma once
// The note column of a text export's value lines.

#include <QByteArray>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "growing_slots.h"
#include "model/sample_block.h"

namespace zt {

// The first 20 characters of a note as the lines write them, in GBK and padded with
// blanks. A note that is not ASCII costs two GBK conversions, so the columns of the
// notes met lately are kept (the blocks of a pass share their note, load steps repeat),
// and so is the order in which the first walk of an export met the notes: the second
// walk meets them in the same order and takes them from there, without a search.
class NoteColumn {
  public:
    // The column of the note; valid until the next call.
    [[nodiscard]] std::string_view Of(const NoteText& note);
    // The next walk meets the notes in the order of the walk before.
    void Rewind();
    // Makes the columns of the notes of `blocks` that are not ASCII and not made yet in
    // two conversions for all of them (a run of short notes spent more on setting up a
    // conversion for each than on converting), ahead of the calls of Of for the blocks.
    void Prepare(const std::vector<SampleBlock>& blocks);

  private:
    // GBK takes at most two bytes a character: 20 characters and no blank, or fewer
    // characters and blanks up to 20.
    static constexpr int kMaxBytes = 2 * 20;
    struct Column {
        NoteText note{};
        int8_t size = -1;  // none yet
        std::array<char, kMaxBytes> bytes{};
        [[nodiscard]] bool Used() const { return size >= 0; }
    };

    [[nodiscard]] const Column& Made(const NoteText& note);
    // Puts the column of note with these GBK bytes (before their padding to `chars`
    // characters) where Made finds it.
    void Keep(const NoteText& note, QByteArrayView gbk, qsizetype chars);

    GrowingSlots<Column, 4, 10> recent_;  // up to 1024, by a hash of the note
    std::vector<Column> order_;           // each change of note, in the order of the first walk
    size_t next_ = 0;                     // where a later walk stands in order_
    bool replaying_ = false;
    const Column* last_ = nullptr;
    QByteArray longer_;  // a column beyond kMaxBytes, which GBK never gives
};

}  // namespace zt
