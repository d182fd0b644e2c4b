#pragma once
// What the sample-pass benchmarks share: the floor the protocol imposes on one pass, the
// working boxes of a pass, and the clocks they are timed on.
#include <time.h>

#include <cstdint>

#include "link/protocol.h"
#include "model/app_context.h"
#include "model/box_table.h"

namespace bench {

inline constexpr double kByteMs = 10.0 * 1000.0 / 1200.0;  // 8N1 at 1200 bit/s

inline int64_t Us(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

// The broadcast frame, the settle time and the fixed second, then per box the read
// frame, its 74-byte reply and the 100 ms pause after it.
inline double FloorMs(int boxes) {
    const double start = 6 * kByteMs + zt::SettleTime(10) + 1000;
    const double perBox = 6 * kByteMs + zt::DataReplySize(10) * kByteMs + 100;
    return start + boxes * perBox;
}

// Boxes 0..boxes-1 working, found by a search.
inline void UseBoxes(zt::AppContext& ctx, int boxes) {
    zt::SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (int jh = 0; jh < zt::kBoxCount; ++jh) {
        ctx.BoxTable[static_cast<size_t>(jh)].Status = jh < boxes ? 1 : -1;
        ctx.BoxTable[static_cast<size_t>(jh)].BoxNo = static_cast<int16_t>(jh);
        if (jh < boxes) ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = zt::BuildWorkingList(ctx);
}

}  // namespace bench
