// scan [--port N | --device PATH]: the box search from a terminal, for a technician
// checking a line without the desktop. Prints what every address answered and the box
// mask; leaves the boxes in local work.
#include "cli_command.h"
#include "link/clock.h"
#include "link/discovery.h"
#include "link/operator_panel.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "model/app_context.h"
#include "model/settings_store.h"

namespace zt::cli {
namespace {

constexpr int kExitNoBox = 1;
constexpr int kExitNoPort = 2;

// The link speaks to the operator only when the port will not open; the command reports
// that itself, with the reason.
class SilentPanel final : public OperatorPanel {
  public:
    MsgAnswer ShowMessage(const Message& m) override { return m.defaultAnswer; }
};

QString AnswerText(int answer) {
    switch (answer) {
        case 1:
            return QStringLiteral("balanced");
        case 8:
            return QStringLiteral("not balanced");
        case 15:
            return QStringLiteral("error");
        default:
            return QStringLiteral("absent");
    }
}

struct PortArgs {
    int portNo = 0;  // 0: from the settings store
    QString device;
    QString problem;
};

PortArgs ParseArgs(const QStringList& args) {
    PortArgs p;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a != "--port" && a != "--device") || i + 1 >= args.size()) {
            p.problem = QStringLiteral("unexpected argument '%1'").arg(a);
            return p;
        }
        const QString value = args[++i];
        if (a == "--device") {
            p.device = value;
            continue;
        }
        bool ok = false;
        p.portNo = value.toInt(&ok);
        if (!ok || p.portNo < 1 || p.portNo > 32767)
            p.problem = QStringLiteral("port number '%1' is not 1..32767").arg(value);
    }
    if (p.portNo > 0 && !p.device.isEmpty())
        p.problem = QStringLiteral("--port or --device, not both");
    return p;
}

int RunScan(const QStringList& args, Streams& io) {
    const PortArgs p = ParseArgs(args);
    if (!p.problem.isEmpty()) {
        io.err << "zt4610-tool scan: " << p.problem << "\n";
        return kExitNoPort;
    }
    AppContext ctx;
    QString device = p.device;
    QString portName = device;
    if (device.isEmpty()) {
        const SettingsStore settings;
        ctx.ComPortNo = static_cast<int16_t>(p.portNo > 0 ? p.portNo : settings.ComPort());
        device = settings.PortDevice(ctx.ComPortNo);
        portName = QStringLiteral("COM%1 (%2)").arg(ctx.ComPortNo).arg(device);
    }
    auto transport = SerialTransport::ForDevice(device);
    const auto clock = MakeRealClock();
    SerialLink link(*transport, *clock, ctx);
    SilentPanel panel;
    if (!link.OpenLink(panel)) {
        io.err << "zt4610-tool scan: cannot open the port: " << transport->ErrorText() << "\n";
        return kExitNoPort;
    }
    io.out << "port: " << portName << "\n";
    io.out.flush();
    BoxSession session{ctx, link, *clock, panel};
    const LineSurvey survey = SurveyLine(session);
    link.CloseLink();
    for (int jh = 0; jh < 16; ++jh)
        io.out << "box " << QString::number(jh + 1).rightJustified(2) << ": "
               << AnswerText(survey.answers[static_cast<size_t>(jh)]) << "\n";
    io.out << "box mask: 0x" << QString::number(survey.mask, 16).rightJustified(4, u'0') << "\n";
    return survey.AnyAnswered() ? kExitOk : kExitNoBox;
}

}  // namespace

const Command kScanCommand = {
    "scan", "[--port N | --device PATH]",
    "switches the boxes to remote work, asks all sixteen addresses for their state, prints "
    "one line per box and the box mask, and switches them back to local work; exit 0 when a "
    "box answered, 1 when none did, 2 when the port cannot be opened",
    RunScan};

}  // namespace zt::cli
