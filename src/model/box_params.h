#pragma once
// The parameter record of one measuring box and its packed 3142-byte file form, which
// the configuration file and every test data file share.

#include <QByteArray>
#include <array>
#include <cstdint>

#include "gbk_text.h"

namespace zt {

class ByteReader;
class ByteWriter;

inline constexpr int kBoxCount = 16;
// The bits of a box mask that can name a box (bit i for box i).
inline constexpr uint32_t kBoxMaskBits = (1u << kBoxCount) - 1;
inline constexpr int kPointSlots = 61;  // per-point arrays: points 0..60, 60 unused
inline constexpr int kEditablePoints = 60;
inline constexpr int kBoxPoints = 10;     // the boxes measure points 0..9
inline constexpr int kModeGroups = 7;     // bridge mode per group of ten, 6 unused
inline constexpr int kRosetteSlots = 21;  // rosette groups 0..19, 20 unused
inline constexpr int kRosetteGroups = 20;
inline constexpr int kBoxRecordSize = 3142;

using UnitText = FixedText<5>;

struct BoxParams {
    int16_t BoxNo = 0;
    int16_t Status = 0;
    int16_t NeedBalance = 0;
    int16_t FirstPoint = 0;
    int16_t LastPoint = 0;
    std::array<uint8_t, kPointSlots> Unbalanced{};
    std::array<int16_t, kPointSlots> BalanceValue{};
    std::array<float, kPointSlots> GaugeRes{};     // 0.01 ohm
    std::array<float, kPointSlots> LeadRes{};      // 0.01 ohm, two-wire
    std::array<float, kPointSlots> GaugeFactor{};  // x 1000
    std::array<int16_t, kModeGroups> BridgeMode{};
    std::array<float, kPointSlots> Modulus{};  // 1.0E5 MPa
    std::array<float, kPointSlots> Poisson{};
    float BoxScale = 0;
    std::array<float, kPointSlots> Correction{};
    std::array<UnitText, kPointSlots> Unit{};
    std::array<UnitText, kPointSlots> Descrip{};
    std::array<uint8_t, 2> Reserved1{};
    std::array<int16_t, kRosetteSlots> RosetteType{};
    std::array<int16_t, kRosetteSlots> RosettePoint1{};
    std::array<int16_t, kRosetteSlots> RosettePoint2{};
    std::array<int16_t, kRosetteSlots> RosettePoint3{};
    std::array<int16_t, kRosetteSlots> RosettePoint4{};
    std::array<int16_t, kRosetteSlots> Reserved2{};
    std::array<uint8_t, kPointSlots> AlarmMode{};
    std::array<int16_t, kPointSlots> AlarmLimit{};
    std::array<uint8_t, kPointSlots> DisplaySwitch{};
    std::array<char, 359> Reserved3{};

    [[nodiscard]] int PointCount() const { return LastPoint - FirstPoint + 1; }
    // Bridge mode of the group of ten that holds point j.
    [[nodiscard]] int ModeOfPoint(int j) const { return BridgeMode[static_cast<size_t>(j / 10)]; }

    bool operator==(const BoxParams&) const = default;
};

using BoxRecords = std::array<BoxParams, kBoxCount>;

// The file form, field after field with no gaps.
void WriteBoxRecord(ByteWriter& out, const BoxParams& box);
QByteArray BoxRecordBytes(const BoxParams& box);
// Whether the two records' file forms are the same bytes (unlike ==, a NaN is the same
// as its own bits and 0 is not -0), without packing either.
[[nodiscard]] bool SameFileForm(const BoxParams& a, const BoxParams& b);
// Reads one record; false (and the reader's ok() cleared) when the source is too short.
bool ReadBoxRecord(ByteReader& in, BoxParams& box);

}  // namespace zt
