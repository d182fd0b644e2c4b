/*
 * Opens a link behind a silent panel; on failure the reason is taken from the transport, which
 * must be the one the link uses.
 */
#include "port_open.h"

#include "link/transport.h"
#include "measure/discovery.h"

namespace zt::cli {

bool OpenPort(SerialLink& link, const Transport& transport, const char* command,
              const QString& portName, QTextStream& err) {
    SilentPanel panel;
    if (OpenLink(link, panel)) return true;
    err << "zt4610-tool " << command << ": cannot open the port " << portName << ": "
        << transport.ErrorText() << PermissionHint(transport) << "\n";
    return false;
}

}  // namespace zt::cli
