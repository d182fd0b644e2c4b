/*
 * Carries out the sample command from the busy check to the closing event. It disables the sample
 * button, refuses a timed run that could not be saved, and otherwise hands over to TimedSampling
 * or SinglePass, whose result it returns beside the outcome.
 */
#include "sample_command.h"

#include "journal_events.h"
#include "measure/box_session.h"
#include "measure_common.h"

namespace zt {

SampleResult SampleCommand(BoxSession& s, const SampleRequest& request) {
    AppContext& ctx = s.ctx;
    SampleResult result;
    // Leaves before the journal span and the button event, so the running operation's display is
    // untouched; the outcome is still the default Busy.
    if (ctx.BusyFlag) return result;
    const JournalSpan span(s, request.timed ? "timed-sampling" : "sampling");
    s.events.SampleButtonChanged(false);
    if (request.timed) {
        const bool recording =
            !ctx.DefinedFile.isEmpty() && ctx.AppState == AppStateCode::Recording;
        if (!recording || !ctx.AutoSave) {
            Tell(s.panel,
                 recording ? MeasureTr("数据不存盘时,定时采样方式无效!")
                           : MeasureTr("未定义测试文件名称的情况下,定时采样方式无效!"),
                 MeasureTr("警告"), MsgIcon::Information);
            // This path returns before SamplingEnded, so it has to enable the button again itself.
            s.events.SampleButtonChanged(true);
            result.outcome = recording ? SampleOutcome::NotSaving : SampleOutcome::NoTestFile;
            return result;
        }
        result.outcome = SampleOutcome::Timed;
        result.timed = TimedSampling(s, request.plan);
    } else {
        result.outcome = SampleOutcome::SinglePass;
        result.pass = SinglePass(s, request.description);
    }
    s.events.SamplingEnded(ctx.AutoSave);
    return result;
}

}  // namespace zt
