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

float MeasuredValue(const BoxParams& box, const SampleBlock& block, int point) {
    return block.Readings[static_cast<size_t>(point)] * StrainFactor(box, point);
}

float IntegerStrain(const BoxParams& box, const SampleBlock& block, int point) {
    return RoundHalfEven(MeasuredValue(box, block, point));
}

float IntegerStress(const BoxParams& box, const SampleBlock& block, int point) {
    const float strain = IntegerStrain(box, block, point);
    return RoundHalfEven(strain * box.Modulus[static_cast<size_t>(point)] / 10.0f);
}

PointText MakePointText(const BoxParams& box, const SampleBlock& block, int point,
                        DisplayModeCode mode, const QString& dotString) {
    if (point < box.FirstPoint || point > box.LastPoint || point < 0 || point >= kPointSlots)
        return {};
    const auto j = static_cast<size_t>(point);
    if (box.Unbalanced[j] == 1) return {PointState::Unbalanced, {}};
    if (block.Readings[j] == kOverflowMark) return {PointState::Overflow, {}};
    switch (mode) {
        case DisplayModeCode::Stress:
            return {PointState::Value, FormatScientific(IntegerStress(box, block, point))};
        case DisplayModeCode::Measured:
            return {PointState::Value, FormatNumber(MeasuredValue(box, block, point), dotString)};
        case DisplayModeCode::Strain:
        case DisplayModeCode::Rosettes:
            break;
    }
    return {PointState::Value, FormatNumber(IntegerStrain(box, block, point), QStringLiteral("0"))};
}

BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box, DisplayModeCode mode) {
    const auto b = static_cast<size_t>(box);
    BoxPointTexts texts;
    for (int j = 0; j < kBoxPoints; ++j)
        texts[static_cast<size_t>(j)] =
            MakePointText(ctx.BoxTable[b], ctx.SampleBlocks[b], j, mode, ctx.DotString);
    return texts;
}

BoxPointTexts MakeBoxPointTexts(const AppContext& ctx, int box) {
    return MakeBoxPointTexts(ctx, box, ctx.DisplayMode);
}

}  // namespace zt
