/*
 * Turns one stored reading into the strain, stress or measured value of its point, and into the
 * text shown for it. The path runs from the reading times the point's strain factor, through
 * rounding to a whole strain, to a stress worked out from that rounded strain. PointStateOf
 * decides first whether a point has a value at all, since the conversions index their arrays
 * unchecked. BoxPointValues repeats the same steps with stored factors, sharing the helpers so
 * that both routes agree.
 */
#include "point_values.h"

#include <QCoreApplication>

#include "number_format.h"
#include "strain_factor.h"

namespace zt {

QString PointText::GridText() const {
    switch (State) {
        case PointState::Outside:
            return {};
        case PointState::Unbalanced:
            return QCoreApplication::translate("zt::PointText", "未平衡");
        case PointState::Overflow:
            return QCoreApplication::translate("zt::PointText", "溢  出");
        case PointState::Value:
            break;
    }
    return Value;
}

QString PointText::ExportText() const {
    switch (State) {
        case PointState::Outside:
            return {};
        case PointState::Unbalanced:
            return QStringLiteral("nobalance");
        case PointState::Overflow:
            return QStringLiteral("overflow");
        case PointState::Value:
            break;
    }
    return Value;
}

namespace {

float MeasuredOf(float reading, float factor) {
    return reading * factor;
}

// Takes the strain already rounded, so a measured 50.4 with modulus 2.1 counts as 50 and gives
// 10.5, written as 10; the unrounded strain would give 10.58 and so 11.
float StressOfStrain(const BoxParams& box, float strain, int point) {
    return RoundHalfEven(strain * box.Modulus[static_cast<size_t>(point)] / 10.0f);
}

}  // namespace

float MeasuredValue(const BoxParams& box, const SampleBlock& block, int point) {
    return MeasuredValue(box, point, block.Readings[static_cast<size_t>(point)]);
}

float MeasuredValue(const BoxParams& box, int point, float reading) {
    return MeasuredOf(reading, StrainFactor(box, point));
}

float IntegerStrain(const BoxParams& box, const SampleBlock& block, int point) {
    return RoundHalfEven(MeasuredValue(box, block, point));
}

float IntegerStress(const BoxParams& box, const SampleBlock& block, int point) {
    return StressOfStrain(box, IntegerStrain(box, block, point), point);
}

// The factors are fixed here, while Stress reads the modulus through the kept pointer, so a record
// changed later needs a new object.
BoxPointValues::BoxPointValues(const BoxParams& box) : box_(&box) {
    for (int j = 0; j < kBoxPoints; ++j)
        factors_[static_cast<size_t>(j)] = StrainFactor(box, j);
}

float BoxPointValues::Measured(const SampleBlock& block, int point) const {
    const auto j = static_cast<size_t>(point);
    return MeasuredOf(block.Readings[j], factors_[j]);
}

float BoxPointValues::Strain(const SampleBlock& block, int point) const {
    return RoundHalfEven(Measured(block, point));
}

float BoxPointValues::Stress(const SampleBlock& block, int point) const {
    return StressOfStrain(*box_, Strain(block, point), point);
}

// The slot range is tested before the reading is fetched; the overload's own test would come too
// late to protect that access.
PointState PointStateOf(const BoxParams& box, const SampleBlock& block, int point) {
    if (point < 0 || point >= kPointSlots) return PointState::Outside;
    return PointStateOf(box, point, block.Readings[static_cast<size_t>(point)]);
}

PointState PointStateOf(const BoxParams& box, int point, float reading) {
    if (point < box.FirstPoint || point > box.LastPoint || point < 0 || point >= kPointSlots)
        return PointState::Outside;
    // Tested before the overflow mark, so an unbalanced point whose reading is also the mark
    // reports Unbalanced.
    if (box.Unbalanced[static_cast<size_t>(point)] == 1) return PointState::Unbalanced;
    if (reading == kOverflowMark) return PointState::Overflow;
    return PointState::Value;
}

PointText MakePointText(const BoxParams& box, const SampleBlock& block, int point,
                        DisplayModeCode mode, const QString& dotString) {
    const PointState state = PointStateOf(box, block, point);
    // Leaves before any conversion, because an overflow mark would otherwise be scaled and printed
    // like a real reading.
    if (state != PointState::Value) return {state, {}};
    switch (mode) {
        case DisplayModeCode::Stress:
            return {PointState::Value, FormatScientific(IntegerStress(box, block, point))};
        case DisplayModeCode::Measured:
            return {PointState::Value, FormatNumber(MeasuredValue(box, block, point), dotString)};
        case DisplayModeCode::Strain:
        case DisplayModeCode::Rosettes:
            break;
    }
    // The value is whole by now, so "0" only writes it: a measured 2.5 shows 2, where formatting
    // it directly would round the half away from zero to 3.
    return {PointState::Value, FormatNumber(IntegerStrain(box, block, point), QStringLiteral("0"))};
}

BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box, DisplayModeCode mode) {
    const auto b = static_cast<size_t>(box);
    BoxPointTexts texts;
    // Points outside the box's range keep their place as Outside entries, so the array index is
    // always the point number.
    for (int j = 0; j < kBoxPoints; ++j)
        texts[static_cast<size_t>(j)] =
            MakePointText(ctx.BoxTable[b], ctx.SampleBlocks[b], j, mode, ctx.DotString);
    return texts;
}

BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box) {
    return MakeBoxPointTexts(ctx, box, ctx.DisplayMode);
}

}  // namespace zt
