#pragma once
// How the main window opens the parameter dialog and the rosette dialog: the four
// commands of the menu "参数设置(&C)", with their warnings and their effect on
// FreshSampleFlag, each ending in a modal dialog when at least one box works.

#include <functional>

class QWidget;

namespace zt {

struct AppContext;
class OperatorPanel;
class SettingsStore;

// The command chosen; the first three are also the tab the parameter dialog opens on.
enum class ParamCommand : int {
    BoxTab = 1,      // jixcd, "机箱特性设置(&W)...", also the toolbar key "Parameter"
    BridgeTab = 2,   // dianqsj, "电桥及试件参数(&B)..."
    ChannelTab = 3,  // cedtx, "测点特性设置(&C)..."
    Rosettes = 4,    // yingbh, "应变花设置(&M)..."
};

struct ParamCommandResult {
    bool opened = false;  // false: no box works, the warning was shown
    // The main window runs its Resize handling now, so that its data grid is laid out
    // again: the parameter dialog ended with OK, or the rosette dialog stored groups (the
    // rosette display has one row per group).
    bool relayout = false;
};

// Runs one of the four commands; `command` is a ParamCommand value (1..4). Any other
// value does nothing. rangesChanged runs whenever the dialog applied a changed point
// range (the lamps show it).
[[nodiscard]] ParamCommandResult OpenParameterDialog(QWidget* parent, AppContext& ctx,
                                                     SettingsStore& settings, OperatorPanel& panel,
                                                     int command,
                                                     const std::function<void()>& rangesChanged);

// The rosette command on its own (the same as OpenParameterDialog with Rosettes).
[[nodiscard]] ParamCommandResult OpenRosetteDialog(QWidget* parent, AppContext& ctx,
                                                   OperatorPanel& panel);

}  // namespace zt
