// scan [--port N | --device PATH] [--diagnose N]: the box search from a terminal, for a
// technician checking a line without the desktop. Prints what every address answered and
// the box mask, with --diagnose the line's figures per box over N more status queries;
// leaves the boxes in local work.
#include <QTemporaryDir>

#include "cli_command.h"
#include "command_line.h"
#include "link/clock.h"
#include "link/journal.h"
#include "link/line_diagnosis.h"
#include "link/port_transport.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/discovery.h"
#include "measure/operation_events.h"
#include "model/app_context.h"
#include "model/settings_store.h"
#include "port_open.h"

namespace zt::cli {
namespace {

// These values are repeated as text in the exit code help of kScanCommand, so a change here must
// be made there too.
constexpr int kExitNoBox = 1;
constexpr int kExitNoPort = 2;

QString AnswerText(int answer) {
    switch (answer) {
        case 1:
            return QStringLiteral("balanced");
        case 8:
            return QStringLiteral("not balanced");
        case 15:
            return QStringLiteral("error");
        // Any other code is printed as absent, so an unexpected code looks the same as a silent
        // address.
        default:
            return QStringLiteral("absent");
    }
}

// The numbers count only while problem is empty: ParseArgs leaves a rejected value in its field,
// and RunScan looks at problem before it uses anything else.
struct PortArgs {
    int portNo = 0;  // 0: from the settings store
    QString device;
    int diagnoseRounds = 0;  // 0: no diagnosis
    QString problem;
};

// The option names are plain literals here and again in ParseArgs. Both places must spell them
// alike, or the parser is asked for an option it does not know.
void DeclareScan(QCommandLineParser& parser) {
    parser.addOption(ValueOption({QStringLiteral("port")},
                                 QStringLiteral("Port number N, 1..32767, opened on the device "
                                                "the settings map it to (default: the "
                                                "program's port, ComPort of the settings)."),
                                 QStringLiteral("N")));
    parser.addOption(
        ValueOption({QStringLiteral("device")},
                    QStringLiteral("The serial device, or tcp://HOST:PORT of a serial device "
                                   "server, to open instead of a port."),
                    QStringLiteral("PATH")));
    parser.addOption(ValueOption({QStringLiteral("diagnose")},
                                 QStringLiteral("After the search, ask every box found N more "
                                                "times for its state and print per box the "
                                                "exchanges, retries, rejected and incomplete "
                                                "replies and the mean reply time, 1..1000."),
                                 QStringLiteral("N")));
}

// Every option of the command is read and judged here.
PortArgs ParseArgs(const QCommandLineParser& parser) {
    PortArgs p;
    // Taken as typed, without a check. An empty value counts as no device in RunScan, which then
    // goes by the port number.
    p.device = parser.value(QStringLiteral("device"));
    // Asking isSet, rather than testing for a number above 0, keeps "--port 0" from passing as the
    // default: it parses as 0, fails the range check and is reported. "--port abc" fails through
    // ok, and "--port 40000" through the upper bound.
    if (parser.isSet(QStringLiteral("port"))) {
        const QString value = parser.value(QStringLiteral("port"));
        bool ok = false;
        p.portNo = value.toInt(&ok);
        if (!ok || p.portNo < 1 || p.portNo > 32767)
            p.problem = QStringLiteral("--port '%1': port number not 1..32767").arg(value);
    }
    if (parser.isSet(QStringLiteral("diagnose"))) {
        const QString value = parser.value(QStringLiteral("diagnose"));
        bool ok = false;
        p.diagnoseRounds = value.toInt(&ok);
        if (!ok || p.diagnoseRounds < 1 || p.diagnoseRounds > 1000)
            p.problem = QStringLiteral("--diagnose '%1': number of queries not 1..1000").arg(value);
    }
    // Each check overwrites problem, so with several mistakes the last one found is reported:
    // "--port 0 --device X" gives this message, not the one about the range.
    if (parser.isSet(QStringLiteral("port")) && parser.isSet(QStringLiteral("device")))
        p.problem = QStringLiteral("--port or --device, not both");
    return p;
}

// jh counts from 0 and the printed box from 1. The number is padded to two places so that the
// answers line up: jh 0 gives "box  1: " and jh 9 gives "box 10: ".
QString BoxLine(int jh, int answer) {
    return QStringLiteral("box %1: %2").arg(jh + 1, 2).arg(AnswerText(answer));
}

// The status queries journalled into a journal of their own, and the figures read back
// from it as the desktop reads a test's.
void PrintDiagnosis(BoxSession& s, uint32_t mask, int rounds, QTextStream& out) {
    // Declared before the journal, so that it is destroyed after it: the directory with scan.log
    // is removed only when the Journal object is gone.
    const QTemporaryDir dir;
    Journal journal(dir.filePath(QStringLiteral("scan.log")));
    // The session and the link each keep their own journal pointer, and both are set before the
    // first exchange of the diagnosis.
    s.journal = &journal;
    s.link.SetJournal(&journal);
    // The search has already put the boxes back to local work, so the queries need their own
    // switch to remote and, after the last round, the switch back.
    SwitchBoxesToRemote(s, 0);
    QueryRounds(s, mask, rounds);
    SwitchWorkStatusToManual(s.link);
    // Both pointers lead to a local object, while the session and the link live on in RunScan,
    // which still closes the link. They must be cleared before this function returns.
    s.link.SetJournal(nullptr);
    s.journal = nullptr;
    // The figures come from the journal file, not from a result of QueryRounds, so this has to
    // follow the queries. The number of rounds is handed over as well.
    const LineDiagnosis d = DiagnoseJournal(ReadJournal(journal.Path()), rounds);
    out << "diagnosis over " << d.passes << " queries per box:\n";
    // The column titles are fixed here but the rows are built by LineDiagnosis::Rows, so a change
    // of columns has to be made in both.
    out << "box\texchanges\tretries\trejected\tincomplete\tmean reply ms\n";
    for (const QString& row : d.Rows())
        out << row << "\n";
}

// Runs in a fixed order: judge the options, settle the device, open the port, survey the line,
// diagnose if asked, close. Wrong options end it before the settings or a port are touched.
// Results go to io.out and the final complaint to io.err, so a piped result stays free of it.
int RunScan(const QCommandLineParser& parser, Streams& io) {
    const PortArgs p = ParseArgs(parser);
    if (!p.problem.isEmpty()) return UsageError(kScanCommand, p.problem, io);
    AppContext ctx;
    QString device = p.device;
    QString portName = device;
    if (device.isEmpty()) {
        const SettingsStore settings;
        // A port number from the command line wins over the stored one. It has passed the 1..32767
        // check, so it fits int16_t. With --device this block is skipped and ctx.ComPortNo keeps
        // its initial value.
        ctx.ComPortNo = static_cast<int16_t>(p.portNo > 0 ? p.portNo : settings.ComPort());
        device = settings.PortDevice(ctx.ComPortNo);
        portName = QStringLiteral("COM%1 (%2)").arg(ctx.ComPortNo).arg(device);
    }
    auto transport = TransportForDevice(device);
    const auto clock = MakeRealClock();
    // Built on the transport, the clock and the context, so it is declared after them and
    // destroyed before them.
    SerialLink link(*transport, *clock, ctx);
    // The only return between opening and CloseLink is this one, for a port that did not open. A
    // new early return further down would have to close the link itself.
    if (!OpenPort(link, *transport, kScanCommand.name, portName, io.err)) return kExitNoPort;
    io.out << "port: " << portName << "\n";
    io.out.flush();
    SilentPanel panel;
    OperationEvents unshown;  // a survey shows no results but its lines
    BoxSession session{ctx, link, *clock, panel, unshown};
    // A full search takes half a minute: each address is printed as soon as it answered.
    const LineSurvey survey = SurveyLine(session, [&io](int jh, int answer) {
        io.out << BoxLine(jh, answer) << "\n";
        io.out.flush();
    });
    // Hexadecimal with at least four digits: a mask of 5 is printed as 0x0005.
    io.out << "box mask: 0x" << QString::number(survey.mask, 16).rightJustified(4, u'0') << "\n";
    // With an empty mask there is no box to query, so the table is left out even when --diagnose
    // was given.
    if (p.diagnoseRounds > 0 && survey.mask != 0)
        PrintDiagnosis(session, survey.mask, p.diagnoseRounds, io.out);
    link.CloseLink();
    // The exit code follows whether any address answered, not the mask and not the figures of the
    // diagnosis.
    if (survey.AnyAnswered()) return kExitOk;
    io.err << "zt4610-tool scan: no box answered on " << portName << "\n";
    return kExitNoBox;
}

}  // namespace

const Command kScanCommand = {
    "scan",
    nullptr,
    nullptr,
    "Asks the sixteen addresses of a box line for their state.",
    R"help(Switches the boxes to remote work, asks addresses 1 to 16 in turn and prints one line
per address as soon as it has answered ("balanced", "not balanced", "error" or
"absent"), then the box mask of the boxes a search would take, and switches the boxes
back to local work. The boxes' parameters and balance are not touched. A search takes
about half a minute.

With --diagnose N the boxes found are then asked N more times, and a table follows with
one row per box: the exchanges, the retries, the rejected replies (a reply without a
usable state), the incomplete replies and the mean time of the whole replies in
milliseconds, so that a bad cable or a box that answers late shows before a test.
)help",
    R"help(  0  at least one box answered
  1  no box answered
  2  the port cannot be opened, or wrong usage
)help",
    DeclareScan,
    RunScan};

}  // namespace zt::cli
