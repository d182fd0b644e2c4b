#pragma once
// What the sampling panel holds when the operator presses the sample button, as plain
// values: the operations read nothing from widgets and parse no text.

#include <QString>

#include "timed_plan.h"

namespace zt {

struct SampleRequest {
    bool timed = false;   // OptSample(1) "定时采样" rather than OptSample(0) "单次采样"
    QString description;  // CmbDescrip, as typed: the note of a single pass
    TimedPlan plan;       // the timed run, parsed from the panel's texts
};

}  // namespace zt
