#pragma once
// The points of the four curves. Point k of every curve belongs to stored sample k + 1, so
// the buffer holds as many points as a test file can count samples.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "model/app_context.h"
#include "model/sample_block.h"
#include "model/settings_store.h"
#include "model/test_file.h"

namespace zt {

inline constexpr int kCurveCapacity = kMaxSampleCount;

enum class CurveTypeCode : int { XT = 0, XY = 1 };

// A measuring point chosen for a curve: box and point both counted from 1, 0 for none.
struct CurveChannel {
    int16_t box = 0;
    int16_t point = 0;

    [[nodiscard]] bool IsSet() const { return box > 0 && point > 0; }
    bool operator==(const CurveChannel&) const = default;
};

using CurveChannels = std::array<CurveChannel, kCurveCount>;
using CurveFlags = std::array<bool, kCurveCount>;

// The raw reading of a channel, as the box delivered it: an overflow counts as 0, and so
// does a channel outside the sixteen boxes and their point slots.
[[nodiscard]] float RawReading(const SampleBlockArray& blocks, CurveChannel channel);

class CurveBuffer {
  public:
    CurveBuffer();  // every point zero

    [[nodiscard]] std::span<const float> X(int curve) const;
    [[nodiscard]] std::span<const float> Y(int curve) const;

    // Point k of every curve from one sample pass. X-T: (k, reading of the X channel);
    // X-Y: (reading of the X channel, reading of the Y channel). A curve whose channels
    // are not chosen, and any k outside the buffer, keeps what it had.
    void StorePoint(int k, const SampleBlockArray& blocks, CurveTypeCode type,
                    const CurveChannels& xChannels, const CurveChannels& yChannels);
    // Points 0..count-1 from stored samples 1..count of ctx's test file, read in one walk
    // of the file. Stops in front of the first sample that cannot be read, leaving the
    // points from there on as they were. A channel of a box the records do not hold reads 0.
    void StoreSamples(const AppContext& ctx, int count, CurveTypeCode type,
                      const CurveChannels& xChannels, const CurveChannels& yChannels);

  private:
    std::array<std::vector<float>, kCurveCount> x_;
    std::array<std::vector<float>, kCurveCount> y_;
};

}  // namespace zt
