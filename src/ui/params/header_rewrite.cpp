#include "header_rewrite.h"

#include <QCoreApplication>

#include "measure/operator_panel.h"
#include "measure/test_file_writer.h"
#include "model/app_context.h"

namespace zt {

void RewriteTestHeader(const AppContext& ctx, OperatorPanel& panel) {
    const DocumentWrite<bool> written = ctx.WriteHeader(ctx);
    if (TellWriterRefusal(panel, written.heldBy) || written.status) return;
    // In "zt", the context lupdate gives the literal texts outside a class.
    panel.ShowMessage({QCoreApplication::translate("zt", "磁盘错误，请检查！"),
                       {},
                       MsgIcon::Information,
                       MsgButtons::Ok,
                       MsgAnswer::Ok});
}

}  // namespace zt
