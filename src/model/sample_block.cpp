#include "sample_block.h"

#include "byte_io.h"

namespace zt {

void WriteSampleBlock(ByteWriter& out, const SampleBlock& block) {
    out.I16(block.SampleBox);
    out.F64(block.SampleTime);
    out.Bytes(block.SampleNote.bytes.data(), kNoteWidth);
    for (const float r : block.Readings)
        out.F32(r);
}

bool ReadSampleBlock(ByteReader& in, SampleBlock& block) {
    if (in.remaining() < kSampleBlockSize) {
        in.Skip(kSampleBlockSize);
        return false;
    }
    block.SampleBox = in.I16();
    block.SampleTime = in.F64();
    in.Bytes(block.SampleNote.bytes.data(), kNoteWidth);
    for (float& r : block.Readings)
        r = in.F32();
    return in.ok();
}

}  // namespace zt
