#pragma once
// Curve points made the way the window makes them: a pass of readings in the sample
// blocks, stored as point k.

#include <vector>

#include "ui/curves/curve_buffer.h"

namespace zt::testing {

// Box 1's points 1 and 2 carry the X and Y readings of curve 0 (X-T plots point 1).
inline const CurveChannels kCurve0X{{{1, 1}, {}, {}, {}}};
inline const CurveChannels kCurve0Y{{{1, 2}, {}, {}, {}}};

inline void StoreReadings(CurveBuffer& buffer, int k, float x, float y, CurveTypeCode type) {
    SampleBlockArray blocks{};
    blocks[0].Readings[0] = x;
    blocks[0].Readings[1] = y;
    buffer.StorePoint(k, blocks, type, kCurve0X, kCurve0Y);
}

// One curve (0 unless told) of an X-T buffer with one reading per sample.
inline void FillXT(CurveBuffer& buffer, const std::vector<float>& readings, int curve = 0) {
    CurveChannels xs{};
    xs[static_cast<size_t>(curve)] = {1, 1};
    SampleBlockArray blocks{};
    for (size_t k = 0; k < readings.size(); ++k) {
        blocks[0].Readings[0] = readings[k];
        buffer.StorePoint(static_cast<int>(k), blocks, CurveTypeCode::XT, xs, {});
    }
}

// Curve 0 of an X-Y buffer.
inline void FillXY(CurveBuffer& buffer, const std::vector<float>& xs,
                   const std::vector<float>& ys) {
    for (size_t k = 0; k < xs.size(); ++k)
        StoreReadings(buffer, static_cast<int>(k), xs[k], ys[k], CurveTypeCode::XY);
}

}  // namespace zt::testing
