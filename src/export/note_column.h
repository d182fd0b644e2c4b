#pragma once
// The note column of a text export's value lines.

#include <QByteArray>
#include <QByteArrayView>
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
    // Readies the columns of the notes of `blocks` ahead of the calls of Of for the
    // blocks, which take them in the blocks' order: those that are not ASCII and not made
    // yet in two conversions for all of them (a run of short notes spent more on setting
    // up a conversion for each than on converting).
    void Prepare(const std::vector<SampleBlock>& blocks);
    // The same for the notes alone, as a walk that only measures the lines reads them.
    void Prepare(const std::vector<NoteText>& notes);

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
    // The next column readied by Prepare when it is that of `note`, else none.
    [[nodiscard]] const Column* TakePrepared(const NoteText& note);
    void PrepareChanges(const std::vector<const NoteText*>& changes);
    // The column of an ASCII note in `c`; false for a note that is not ASCII.
    static bool MadeAscii(const NoteText& note, Column& c);
    // `c` as the column of note with these GBK bytes (before their padding to `chars`
    // characters).
    static void Fill(Column& c, const NoteText& note, QByteArrayView gbk, qsizetype chars);
    // Puts c where Made finds it.
    void Keep(const Column& c);

    GrowingSlots<Column, 4, 10> recent_;  // up to 1024, by a hash of the note
    std::vector<Column> order_;           // each change of note, in the order of the first walk
    // Each change of note of the run last readied, in its order: kept apart from recent_,
    // where the notes of a run of many take each other's slots before they are met.
    std::vector<Column> prepared_;
    size_t nextPrepared_ = 0;
    size_t next_ = 0;  // where a later walk stands in order_
    bool replaying_ = false;
    const Column* last_ = nullptr;
    QByteArray longer_;  // a column beyond kMaxBytes, which GBK never gives
};

}  // namespace zt
