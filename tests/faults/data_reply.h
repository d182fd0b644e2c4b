#pragma once
// The bytes of a box's data reply as the simulated line sends them, for tests that put a
// copy of it where it does not belong.

#include <QByteArray>

#include "link/protocol.h"
#include "sim/box_line.h"

namespace zt::faults {

// Box jh's reply to a read of points 1..10 after it measured these readings.
inline QByteArray DataReplyOf(int jh, const sim::Readings& readings) {
    sim::BoxLine line;
    line.AddBox(jh).SetReadings(readings);
    const uint8_t measure[] = {kBroadcastHeader, kMeasureCommand, 1, 10, 3, kEndOfFrame};
    const uint8_t read[] = {HeaderByte(jh), kReadCommand, 1, 10, 3, kEndOfFrame};
    line.Receive(measure, 0);
    line.Receive(read, 1'000'000);
    return line.TakeOutput(10'000'000);
}

}  // namespace zt::faults
