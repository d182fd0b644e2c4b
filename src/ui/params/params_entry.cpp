#include "params_entry.h"

#include <QCoreApplication>

#include "frmch_set.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "ybh_form.h"

namespace zt {
namespace {

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

// The warning of a command that needs a working box; the line break is a CR, as in
// every message of the program.
void WarnNoBox(OperatorPanel& panel, const QString& firstLine) {
    panel.ShowMessage({firstLine + QChar(13) + Tr("请执行查找机箱步骤。"),
                       {},
                       MsgIcon::Exclamation,
                       MsgButtons::Ok,
                       MsgAnswer::Ok});
}

}  // namespace

ParamCommandResult OpenParameterDialog(QWidget* parent, AppContext& ctx, SettingsStore& settings,
                                       OperatorPanel& panel, int command,
                                       const std::function<void()>& rangesChanged) {
    if (command == static_cast<int>(ParamCommand::Rosettes))
        return OpenRosetteDialog(parent, ctx, panel);
    if (command < static_cast<int>(ParamCommand::BoxTab) ||
        command > static_cast<int>(ParamCommand::ChannelTab))
        return {};
    if (command != static_cast<int>(ParamCommand::BoxTab)) ctx.FreshSampleFlag = false;
    if (ctx.WorkingBoxCount <= 0) {
        WarnNoBox(panel, Tr("未发现工作机箱，无法继续！"));
        return {};
    }
    FrmchSet dialog(ctx, settings, panel, command, PlatformColorPicker(), parent);
    if (rangesChanged) QObject::connect(&dialog, &FrmchSet::PointRangesChanged, rangesChanged);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return {true, ok};
}

ParamCommandResult OpenRosetteDialog(QWidget* parent, AppContext& ctx, OperatorPanel& panel) {
    ctx.FreshSampleFlag = false;
    if (ctx.WorkingBoxCount <= 0) {
        WarnNoBox(panel, Tr("无工作机箱，无法进行下一步!"));
        return {};
    }
    YbhForm dialog(ctx, panel, parent);
    dialog.exec();
    return {true, dialog.Stored()};
}

}  // namespace zt
