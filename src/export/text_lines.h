#pragma once
// The lines of a text export: GBK bytes, each ending in CR LF.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "compute/date_format.h"
#include "compute/number_format.h"
#include "compute/point_values.h"
#include "growing_slots.h"
#include "model/app_context.h"
#include "note_column.h"

namespace zt {

inline constexpr int kTimeColumn = 30;
inline constexpr int kNoteColumn = 20;
inline constexpr int kValueColumn = 10;
// The bytes of a value line whose note is ASCII, line end included.
inline constexpr int kValueLineSize = kTimeColumn + kNoteColumn + kBoxPoints * kValueColumn + 2;

// "采样时间", "采样描述" and "测点1".."测点10" in their columns.
[[nodiscard]] QByteArray TextHeadLine();
// The line before the values of box number 0..15: "3号采集箱" for box 2.
[[nodiscard]] QByteArray TextBoxLine(int box);
// TextBoxLine of every box number, for an export's boxes at once.
[[nodiscard]] std::array<QByteArray, kBoxCount> TextBoxLines();
// The 28 hyphens after the samples of a box.
[[nodiscard]] QByteArray TextSeparatorLine();

// The time column of value lines, remembered for the next block: the blocks of a pass
// share their time, which spares a date conversion per box.
class TimeColumn {
  public:
    [[nodiscard]] const QByteArray& Of(double sampleTime);

  private:
    OleDateWriter dates_;
    double last_ = 0;
    QByteArray field_;
    bool primed_ = false;
};

// The texts of values met before, found by the value's bits: a stress or a measured value
// needs the shortest decimal digits of a float, which cost more than finding again one of
// the few thousand different values a test holds.
class ValueTextCache {
  public:
    // The text make(value, out) writes, made only the first time; returns its end, or
    // nullptr when make gives nullptr. Like make, it may write up to kNumberTextCapacity
    // bytes; a text found again is followed by blanks.
    template <typename Make>
    char* Write(float value, char* out, const Make& make);

  private:
    static constexpr int kTextSize = 15;
    struct Entry {
        uint32_t bits = 0;
        int8_t size = -1;  // none yet
        std::array<char, kTextSize> text{};
        [[nodiscard]] bool Used() const { return size >= 0; }
    };
    [[nodiscard]] static uint64_t HashOf(uint32_t bits) { return bits * 0x9E3779B97F4A7C15ull; }
    // Up to 4096 entries (80 kB), made as values come: the strain and rosette modes never
    // ask, and an export of a few samples spent most of its time setting up the entries.
    GrowingSlots<Entry, 6, 12> entries_;
};

template <typename Make>
char* ValueTextCache::Write(float value, char* out, const Make& make) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Entry& e = entries_.Slot(HashOf(bits));
    if (e.size >= 0 && e.bits == bits) {
        std::memcpy(out, e.text.data(), kTextSize);
        return out + e.size;
    }
    char* end = make(value, out);
    if (end && end - out <= kTextSize) {
        e.bits = bits;
        e.size = static_cast<int8_t>(end - out);
        e.text.fill(' ');
        std::memcpy(e.text.data(), out, static_cast<size_t>(e.size));
        entries_.Filled([](const Entry& made) { return HashOf(made.bits); });
    }
    return end;
}

// Builds value lines: the time in "YYYY:MM:DD HH:MM:SS", the first 20 characters of the
// note, then the ten points as the exports write them ("nobalance", "overflow", blank
// outside the box's points, else the value of the mode; the rosette mode writes strains).
// The lines are those of the box records of `table`, which must outlive the maker.
class TextLineMaker {
  public:
    TextLineMaker(const BoxRecords& table, DisplayModeCode mode, const QString& dotString);

    // The value line of box number 0..15 with the readings of block.
    void Append(QByteArray& out, int box, const SampleBlock& block);

    // True when every point cell is kValueColumn bytes, so that a line's length follows
    // from its note alone: always, unless measured values are written with a DotString
    // that is not ASCII.
    [[nodiscard]] bool FixedCells() const { return fixedCells_; }
    // The bytes Append writes for a block with this note; only with FixedCells().
    [[nodiscard]] qsizetype LineSize(const NoteText& note);
    // The next walk over the blocks meets their notes in the order of the walk before.
    void Rewind() { notes_.Rewind(); }
    // Readies the notes of a run of blocks before their lines are made (NoteColumn).
    void PrepareNotes(const std::vector<SampleBlock>& blocks) { notes_.Prepare(blocks); }
    // The same ahead of LineSize for each of these notes.
    void PrepareNotes(const std::vector<NoteText>& notes) { notes_.Prepare(notes); }

  private:
    void WriteCells(char* cells, int box, const SampleBlock& block);
    [[nodiscard]] char* WriteValue(int box, const SampleBlock& block, int point, char* out);
    void AppendCells(QByteArray& out, const BoxParams& box, const SampleBlock& block) const;

    const BoxRecords& table_;
    // Per record of the table, made with its first value: a test has few of the sixteen.
    std::array<std::optional<BoxPointValues>, kBoxCount> values_;
    DisplayModeCode mode_;
    QString dotString_;
    NumberWriter strain_;
    NumberWriter measured_;
    bool fixedCells_;
    ValueTextCache texts_;
    TimeColumn times_;
    NoteColumn notes_;
};

}  // namespace zt
