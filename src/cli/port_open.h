#pragma once
// Opening the port for scan and record: the link's own message box would say only that
// the port is in use, so the command says why on stderr, with the link's hint when the
// user lacks the right to the device.

#include <QTextStream>

#include "link/serial_link.h"
#include "measure/operator_panel.h"

namespace zt::cli {

// Shows nothing: what the link or the search would show is the command's to report.
class SilentPanel final : public OperatorPanel {
  public:
    MsgAnswer ShowMessage(const Message& m) override { return m.defaultAnswer; }
};

// Opens the link; on failure writes "zt4610-tool COMMAND: cannot open the port PORT: reason" to
// err and gives false.
[[nodiscard]] bool OpenPort(SerialLink& link, const Transport& transport, const char* command,
                            const QString& portName, QTextStream& err);

}  // namespace zt::cli
