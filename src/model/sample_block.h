#pragma once
// The per-box block in which one sample pass is assembled and stored.

#include <array>
#include <cstdint>

#include "box_params.h"

namespace zt {

inline constexpr float kOverflowMark = 999999.0f;  // an overflowed point; never converted
inline constexpr int kSampleBlockSize = 275;
inline constexpr int kNoteWidth = 21;

using NoteText = FixedText<kNoteWidth>;

struct SampleBlock {
    int16_t SampleBox = 0;
    double SampleTime = 0;  // OLE date, kept as stored so a copied block stays byte-exact
    NoteText SampleNote{};
    std::array<float, kPointSlots> Readings{};

    bool operator==(const SampleBlock&) const = default;
};

using SampleBlockArray = std::array<SampleBlock, kBoxCount>;

// The 275-byte file form of a block.
void WriteSampleBlock(ByteWriter& out, const SampleBlock& block);
// False (and the reader's ok() cleared) when the source is too short.
bool ReadSampleBlock(ByteReader& in, SampleBlock& block);

}  // namespace zt
