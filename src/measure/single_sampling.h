#pragma once
// One sample pass on command: every working box measures at once, then each is read, the
// pass is shown and, while a test is being recorded, appended to the test file.

#include <QString>

#include "measure_common.h"

namespace zt {

struct BoxSession;

struct SinglePassResult {
    bool stored = false;  // appended to the test file (automatically or on the answer Yes)
    BoxErrors BoxCommError{};
    SampleBlockArray blocks{};  // the pass as the line delivered it
};

// The single pass with the description of CmbDescrip.
SinglePassResult SinglePass(BoxSession& s, const QString& description);

// The broadcast measure command of a pass with the range of box 0, then the settle time
// of the widest working box and a second for the boxes to finish.
void MeasureAllBoxes(BoxSession& s);

}  // namespace zt
