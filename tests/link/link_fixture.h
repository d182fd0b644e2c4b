#pragma once
// A link to a simulated line under a virtual clock, with a recording operator.

#include <gtest/gtest.h>

#include "link/serial_link.h"
#include "link/virtual_clock.h"
#include "measure/box_session.h"
#include "model/app_context.h"
#include "sim/box_line.h"
#include "sim/recording_panel.h"
#include "sim/simulated_transport.h"

namespace zt {

class LinkFixture : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(link.OpenPort()); }

    // The decoded frames the line received, without the remote and local work bytes.
    [[nodiscard]] QStringList Frames() const {
        QStringList out;
        for (const auto& r : line.Log())
            if (r.kind != sim::FrameRecord::Kind::Remote && r.kind != sim::FrameRecord::Kind::Local)
                out << r.Describe();
        return out;
    }

    sim::BoxLine line;
    VirtualClock clock;
    SimulatedTransport transport{line, clock};
    AppContext ctx;
    SerialLink link{transport, clock, ctx};
    RecordingPanel panel;
    BoxSession session{ctx, link, clock, panel, panel};
};

}  // namespace zt
