#pragma once
// The rows of a CSV export: UTF-8, comma-separated, one row per sample, box, point and
// quantity, for spreadsheets and data tools that read tidy tables:
//   sample,time,note,box,point,description,quantity,value,unit,state
// The quantities are those of a display mode; each value is given in full, with a dot
// decimal, and is empty where the state says there is none.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "compute/date_format.h"
#include "compute/point_values.h"
#include "model/app_context.h"

namespace zt {

// Why a row has the value it has, or none.
enum class CsvState {
    Ok,
    Overflow,
    Unbalanced,
    AlarmHigh,
    AlarmLow,
    NotANumber,  // the reading is NaN
    OutOfRange,  // the reading or the value converted from it is beyond the float range
    NoResult,    // a rosette that cannot be worked out from readings that are all right
};
// "ok", "overflow", "unbalanced", "alarm-high", "alarm-low", "not-a-number",
// "out-of-range", "no-result".
[[nodiscard]] std::string_view CsvStateName(CsvState state);

// The byte-order mark and the head row.
[[nodiscard]] QByteArray CsvHeadLine();

// A text as one CSV field: in quotes, with its quotes doubled, when it holds a comma, a
// quote or a line end.
void AppendCsvField(QByteArray& out, std::string_view utf8);
// A float in full (the shortest digits that read back as the same float), dot decimal,
// no exponent between 1e-4 and 1e15, written at `out`, which has room for
// kCsvNumberCapacity bytes; returns its end.
inline constexpr int kCsvNumberCapacity = 64;
[[nodiscard]] char* WriteCsvNumber(float value, char* out);
// The note of a block for the CSV: up to a NUL, without the bytes that are no GBK
// character (half a character cut off by the field's width), blanks trimmed.
[[nodiscard]] QString CsvNoteText(const NoteText& note);

// The pieces of the rows that follow from the box records alone, for the working boxes
// of `boxes` (whose table must outlive this) in a display mode: made once for an export
// and only read by its row makers, one per worker (a maker of each worker made them for
// itself, and a short export spent most of its time on them). All of them are pieces of
// one buffer: with two texts of their own per point they still took a third of a
// sixteen-box export of a few samples.
class CsvColumns {
  public:
    CsvColumns(const BoxSetup& boxes, DisplayModeCode mode);

  private:
    friend class CsvRowMaker;
    // A piece of texts_.
    struct Piece {
        qsizetype at = 0;
        qsizetype size = 0;
    };
    struct PointColumns {
        int point = 0;
        Piece pointToQuantity;  // "3,1- 3,strain,"
        Piece unit;             // ",με,"
    };
    struct RosetteColumns {
        int group = 0;
        int type = 0;
        Piece groupToType;  // "R1,三片直角,"
    };
    class FieldTexts;  // the descriptions and units of a box, decoded
    void Make(size_t box, FieldTexts& fields);
    void MakeRosettes(size_t box);
    [[nodiscard]] Piece PieceFrom(qsizetype at) const { return {at, texts_.size() - at}; }
    [[nodiscard]] std::string_view View(Piece piece) const {
        return {texts_.constData() + piece.at, static_cast<size_t>(piece.size)};
    }

    const BoxRecords& table_;
    DisplayModeCode mode_;
    QByteArray texts_;
    Piece modeUnit_;  // ",με," or ",MPa,": the points' unit in the modes without units
    // Per record of the table, those of the working boxes made.
    std::vector<std::optional<BoxPointValues>> values_;
    std::vector<std::vector<PointColumns>> points_;      // its listed points
    std::vector<std::vector<RosetteColumns>> rosettes_;  // its defined groups
};

// Makes the rows of the working boxes of `columns` (which must outlive the maker):
// strain (whole με), stress (whole MPa) or measured value (in the point's unit) of each
// point from FirstPoint to LastPoint whose display switch is on, or the results of each
// rosette group of the rosette mode.
class CsvRowMaker {
  public:
    explicit CsvRowMaker(const CsvColumns& columns) : columns_(columns) {}

    // The rows of box number 0..15, a working box of the columns, with the readings of
    // block, stored as sample number `sample`.
    void Append(QByteArray& out, int sample, int box, const SampleBlock& block);

  private:
    void AppendPrefix(int sample, int box, const SampleBlock& block);
    void AppendPoints(QByteArray& out, int box, const SampleBlock& block);
    void AppendRosettes(QByteArray& out, int box, const SampleBlock& block);

    const CsvColumns& columns_;
    OleDateWriter dates_;
    QByteArray prefix_;  // "sample,time,note,box," of the block in hand
    double lastTime_ = -1;
    QByteArray time_;
    NoteText lastNote_{};
    QByteArray note_;
    bool primed_ = false;
};

}  // namespace zt
