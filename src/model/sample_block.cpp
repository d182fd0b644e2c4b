#include "sample_block.h"

#include <cstring>

#include "byte_io.h"

namespace zt {

void WriteSampleBlock(ByteWriter& out, const SampleBlock& block) {
    out.I16(block.SampleBox);
    out.F64(block.SampleTime);
    out.Bytes(block.SampleNote.bytes.data(), kNoteWidth);
    // The readings go in one append, as they are read in one piece.
    std::array<uint8_t, kPointSlots * 4> raw;
    for (size_t j = 0; j < block.Readings.size(); ++j) {
        uint32_t u;
        std::memcpy(&u, &block.Readings[j], 4);
        uint8_t* b = raw.data() + 4 * j;
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<uint8_t>(u >> (8 * i));
    }
    out.Bytes(raw.data(), raw.size());
}

bool ReadSampleBlock(ByteReader& in, SampleBlock& block) {
    if (in.remaining() < kSampleBlockSize) {
        in.Skip(kSampleBlockSize);
        return false;
    }
    block.SampleBox = in.I16();
    block.SampleTime = in.F64();
    in.Bytes(block.SampleNote.bytes.data(), kNoteWidth);
    // The readings are taken in one piece: the exports read every block of a test, and
    // field by field they cost more than the rest of the read.
    std::array<uint8_t, kPointSlots * 4> raw;
    in.Bytes(raw.data(), raw.size());
    for (size_t j = 0; j < block.Readings.size(); ++j) {
        const uint8_t* b = raw.data() + 4 * j;
        const uint32_t u = b[0] | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
        std::memcpy(&block.Readings[j], &u, 4);
    }
    return in.ok();
}

}  // namespace zt
