#include "curve_buffer.h"

namespace zt {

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

}  // namespace zt
