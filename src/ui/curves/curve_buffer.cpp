#include "curve_buffer.h"

#include <algorithm>

namespace zt {
namespace {

// Samples read from the file at a time: few reads, and a run of sixteen boxes (280 kB)
// still small beside the buffer itself.
constexpr int kCurveRun = 64;

}  // namespace

float RawReading(const SampleBlockArray& blocks, CurveChannel channel) {
    if (channel.box < 1 || channel.box > kBoxCount) return 0;
    if (channel.point < 1 || channel.point > kPointSlots) return 0;
    const float raw = blocks[static_cast<size_t>(channel.box - 1)]
                          .Readings[static_cast<size_t>(channel.point - 1)];
    return raw == kOverflowMark ? 0.0f : raw;
}

CurveBuffer::CurveBuffer() {
    for (int c = 0; c < kCurveCount; ++c) {
        x_[static_cast<size_t>(c)].assign(kCurveCapacity, 0.0f);
        y_[static_cast<size_t>(c)].assign(kCurveCapacity, 0.0f);
    }
}

std::span<const float> CurveBuffer::X(int curve) const {
    return x_.at(static_cast<size_t>(curve));
}

std::span<const float> CurveBuffer::Y(int curve) const {
    return y_.at(static_cast<size_t>(curve));
}

void CurveBuffer::StorePoint(int k, const SampleBlockArray& blocks, CurveTypeCode type,
                             const CurveChannels& xChannels, const CurveChannels& yChannels) {
    if (k < 0 || k >= kCurveCapacity) return;
    const auto at = static_cast<size_t>(k);
    for (size_t c = 0; c < kCurveCount; ++c) {
        if (!xChannels[c].IsSet()) continue;
        if (type == CurveTypeCode::XT) {
            x_[c][at] = static_cast<float>(k);
            y_[c][at] = RawReading(blocks, xChannels[c]);
        } else if (yChannels[c].IsSet()) {
            x_[c][at] = RawReading(blocks, xChannels[c]);
            y_[c][at] = RawReading(blocks, yChannels[c]);
        }
    }
}

void CurveBuffer::StoreSamples(const AppContext& ctx, int count, CurveTypeCode type,
                               const CurveChannels& xChannels, const CurveChannels& yChannels) {
    count = std::min(count, kCurveCapacity);
    SampleRunReader reader(ctx, ctx.TestFileName);
    std::vector<SampleBlock> run;
    SampleBlockArray blocks{};
    const auto boxes = static_cast<size_t>(ctx.WorkingBoxCount);
    // A run that reaches a record the file does not wholly hold is refused as a whole; the
    // samples in front of that record are then read one by one.
    bool singly = false;
    int first = 1;
    while (first <= count) {
        int n = singly ? 1 : std::min(kCurveRun, count - first + 1);
        if (reader.Read(first, n, run) != SampleReadStatus::Ok) {
            if (singly) break;
            singly = true;
            continue;
        }
        // The reader has checked that the working list addresses the sixteen boxes.
        for (int k = 0; k < n; ++k) {
            for (size_t i = 0; i < boxes; ++i)
                blocks[static_cast<size_t>(ctx.WorkingBoxes[i] - 1)] =
                    run[static_cast<size_t>(k) * boxes + i];
            StorePoint(first - 1 + k, blocks, type, xChannels, yChannels);
        }
        first += n;
    }
}

}  // namespace zt
