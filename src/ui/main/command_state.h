#pragma once
// Which commands the operator may use in the present state, kept as one table so that the
// menus and the toolbar can never disagree.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/app_context.h"

namespace zt {

struct CommandRule {
    QStringList menuItems;  // object names of the menu items
    QStringList toolKeys;   // keys of the toolbar buttons
    bool (*enabled)(const AppContext&);
};

// The rules in the order they are applied.
[[nodiscard]] const std::vector<CommandRule>& CommandRules();

struct CommandStates {
    QHash<QString, bool> menu;     // by menu item object name
    QHash<QString, bool> toolbar;  // by toolbar key
};

[[nodiscard]] CommandStates ComputeCommandState(const AppContext& ctx);

// The menu item that the three setup commands and every activation govern together.
[[nodiscard]] const QStringList& FreshSampleGuardedItems();

}  // namespace zt
