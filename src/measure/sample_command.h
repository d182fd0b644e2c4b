#pragma once
// The sample button CmdSample: one pass, or a timed run when "定时采样" is chosen.

#include "sample_request.h"
#include "single_sampling.h"
#include "timed_sampling.h"

namespace zt {

struct BoxSession;

enum class SampleOutcome {
    Busy,        // another operation runs: nothing happened
    NoTestFile,  // timed sampling without a test being recorded: refused with a message
    NotSaving,   // timed sampling with saving off: refused with a message
    SinglePass,
    Timed,
};

struct SampleResult {
    SampleOutcome outcome = SampleOutcome::Busy;
    SinglePassResult pass;  // of a single pass
    TimedResult timed;      // of a timed run
};

SampleResult SampleCommand(BoxSession& s, const SampleRequest& request);

}  // namespace zt
