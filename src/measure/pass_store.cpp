/*
 * Appends one pass through the context's AppendPass and turns the outcome into a StoreResult. A
 * refusal over the file's holder is dealt with first; other failures share one message box, which
 * grows by a line for the fault and one for a timed run.
 */
#include "pass_store.h"

#include <QDir>

#include "measure/box_session.h"
#include "measure_common.h"
#include "model/test_document.h"
#include "test_file_writer.h"

namespace zt {

StoreResult StorePass(BoxSession& s, const SampleBlockArray& blocks, bool timedRun) {
    AppContext& ctx = s.ctx;
    // A test continued from a stored file is written here first: the lock comes with it.
    FileFault fault;
    const DocumentWrite<AppendStatus> written = ctx.AppendPass(ctx, blocks, &fault);
    if (TellWriterRefusal(s.panel, written.heldBy)) return StoreResult::Failed;
    const AppendStatus status = written.status;
    if (status == AppendStatus::Ok) return StoreResult::Stored;
    // The path belongs to the second text alone, because + binds tighter than the conditional: a
    // full file is reported without its path.
    QString text = status == AppendStatus::Full
                       ? MeasureTr("数据文件已存满32767次采样,本次采样数据未保存!")
                       : MeasureTr("采样数据无法写入数据文件,本次采样数据未保存!") + QChar('\r') +
                             QDir::toNativeSeparators(ctx.TestFileName);
    if (fault.IsSet()) text += QChar('\r') + FileFaultText(fault);
    if (timedRun) text += QChar('\r') + MeasureTr("定时采样已停止,已保存的数据完好。");
    Tell(s.panel, text, MeasureTr("警告"), MsgIcon::Critical);
    return status == AppendStatus::Full ? StoreResult::Full : StoreResult::Failed;
}

}  // namespace zt
