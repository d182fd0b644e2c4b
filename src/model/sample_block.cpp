#include "sample_block.h"

#include "byte_io.h"

namespace zt {

void WriteSampleBlock(ByteWriter& out, const SampleBlock& block) {
    out.I16(block.SampleBox);
    out.F64(block.SampleTime);
    out.Bytes(block.SampleNote.bytes.data(), kNoteWidth);
    out.F32s(block.Readings);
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
    in.F32s(block.Readings);
    return in.ok();
}

}  // namespace zt
