#pragma once
// What one measuring point shows: the grid, the text export, the workbook export and the
// printout all take their point texts from MakePointText, so a reading is converted in
// one place only. The callers choose only how a point without a value reads.

#include <QString>
#include <array>

#include "model/app_context.h"

namespace zt {

enum class PointState {
    Outside,     // not among the box's points FirstPoint..LastPoint
    Unbalanced,  // no valid balance result (wins over an overflow)
    Overflow,    // the reading is OverflowMark
    Value,       // Value holds the text of the display mode
};

struct PointText {
    PointState State = PointState::Outside;
    QString Value;

    // "" / "未平衡" / "溢  出" / the value: the data grid and the printout.
    [[nodiscard]] QString GridText() const;
    // "" / "nobalance" / "overflow" / the value: the text and workbook exports.
    [[nodiscard]] QString ExportText() const;

    bool operator==(const PointText&) const = default;
};

// The point values of box record `box` with the readings of its block. None of them
// checks the point's state; MakePointText does.
// Strain rounded to a whole με, a half to even; a whole number held as float.
[[nodiscard]] float IntegerStrain(const BoxParams& box, const SampleBlock& block, int point);
// The whole strain times the modulus (1.0E5 MPa) / 10, rounded likewise: MPa.
[[nodiscard]] float IntegerStress(const BoxParams& box, const SampleBlock& block, int point);
// Reading times the strain factor, not rounded.
[[nodiscard]] float MeasuredValue(const BoxParams& box, const SampleBlock& block, int point);
// The same for a reading of the point given on its own.
[[nodiscard]] float MeasuredValue(const BoxParams& box, int point, float reading);

// MeasuredValue, IntegerStrain and IntegerStress of points 0..9 of one box record, with
// their strain factors worked out once: for the exports, which convert every stored block
// of a box. The record must outlive the object.
class BoxPointValues {
  public:
    explicit BoxPointValues(const BoxParams& box);

    [[nodiscard]] float Measured(const SampleBlock& block, int point) const;
    [[nodiscard]] float Strain(const SampleBlock& block, int point) const;
    [[nodiscard]] float Stress(const SampleBlock& block, int point) const;

  private:
    const BoxParams* box_;
    std::array<float, kBoxPoints> factors_{};
};

// The state MakePointText gives a point, without making its text.
[[nodiscard]] PointState PointStateOf(const BoxParams& box, const SampleBlock& block, int point);
// The same for a reading of the point given on its own.
[[nodiscard]] PointState PointStateOf(const BoxParams& box, int point, float reading);

// The text of point 0..9 in a display mode: strain with "0", stress through
// FormatScientific, measured value with dotString. The rosette mode has no point
// texts of its own; it gives the strain texts, which is what the exports write for it.
[[nodiscard]] PointText MakePointText(const BoxParams& box, const SampleBlock& block, int point,
                                      DisplayModeCode mode, const QString& dotString);

using BoxPointTexts = std::array<PointText, kBoxPoints>;
// Points 0..9 of box number 0..15 from the application's table, sample blocks, display
// mode and DotString: one grid row, or one line of a text export.
[[nodiscard]] BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box);
[[nodiscard]] BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box, DisplayModeCode mode);

}  // namespace zt
