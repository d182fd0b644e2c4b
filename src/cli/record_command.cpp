// record: a long unattended test from a terminal. Finds the boxes, balances them (or gives
// them back the balance the configuration file keeps), starts the test file and records
// the passes by the timed-sampling rules of the desktop program, whose operations it runs
// unchanged. Ctrl-C stops it at the next check with everything stored so far intact.
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#include <optional>

#include "cli_command.h"
#include "command_line.h"
#include "link/clock.h"
#include "link/port_transport.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "measure/unattended_record.h"
#include "model/app_context.h"
#include "model/config_file.h"
#include "model/data_folder.h"
#include "model/settings_store.h"
#include "port_open.h"
#include "record_panel.h"

namespace zt::cli {
namespace {

constexpr int kExitNotRecorded = 1;
constexpr int kExitNoPort = 2;
constexpr int kExitStopped = 130;  // as a shell reports a run ended by Ctrl-C
// The top of a signed 16-bit number, the type in which a test file's header holds its sample
// count.
constexpr int64_t kMostPasses = 32767;
// Ten years of 366 days, 316,224,000 seconds; LL makes the product 64-bit from its first factor.
constexpr int64_t kMostSeconds = 10LL * 366 * 24 * 3600;

struct RecordArgs {
    RecordOptions options;
    int portNo = 0;  // 0: the port of the settings store and the configuration file
    // Empty: the device the settings map the port to.
    QString device;
    // Empty: the default data folder.
    QString dataFolder;
};

// The defaults come from a fresh RecordOptions, so the help shows the values the recording really
// starts from. The parser hands them back as text, and ReadOptions checks them the same way as
// typed ones.
void DeclareRecord(QCommandLineParser& parser) {
    const RecordOptions defaults;
    const auto option = [&](const char* name, const char* description, const char* valueName,
                            const QString& defaultValue = {}) {
        parser.addOption(ValueOption({QLatin1String(name)}, QString::fromUtf8(description),
                                     QLatin1String(valueName), defaultValue));
    };
    option("out", "The test file to record into; required.", "FILE.TST");
    option("port",
           "Port number N, 1..32767, opened on the device the settings map it to "
           "(default: the port of the settings and the configuration file).",
           "N");
    option("device",
           "The serial device, or tcp://HOST:PORT of a serial device server, to open instead of a "
           "port.",
           "PATH");
    option("balance",
           "all: balance every box; download: give the boxes back the balance "
           "the configuration file of DIR keeps.",
           "all|download", QStringLiteral("all"));
    option("passes", "The number of passes, 1..32767.", "K", QString::number(defaults.passes));
    option("interval", "Seconds from one pass to the next, at least 1.", "SECONDS",
           QString::number(defaults.intervalSeconds));
    option("average", "Readings averaged into each pass, 1..32767.", "A",
           QString::number(defaults.average));
    option("note", "The description of the passes; each gets \"-N\" added (default: none).",
           "TEXT");
    option("data",
           "The program's data folder, with the configuration file and the Temp "
           "folder of backups (default: ~/.local/share/zt4610).",
           "DIR");
    parser.addOption(QCommandLineOption(
        QStringLiteral("overwrite"),
        QStringLiteral("Replace an existing test file with samples, after a backup in DIR/Temp.")));
}

// A whole number low..high from the option; false with the problem set when it is not.
bool TakeNumber(const QCommandLineParser& parser, const char* name, int64_t low, int64_t high,
                int64_t& out, QString& problem) {
    // toLongLong clears ok for an empty text, a fraction such as "1.5" and a number too large for
    // 64 bits, so these fail before the range is compared. On failure out keeps its value.
    const QString text = parser.value(QLatin1String(name));
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (ok && v >= low && v <= high) {
        out = v;
        return true;
    }
    problem = QStringLiteral("--%1 '%2': not a whole number %3..%4")
                  .arg(QLatin1String(name), text)
                  .arg(low)
                  .arg(high);
    return false;
}

// Every option of the command is read and judged here; the problem, or an empty text.
QString ReadOptions(const QCommandLineParser& parser, RecordArgs& a) {
    RecordOptions& o = a.options;
    o.outFile = parser.value(QStringLiteral("out"));
    o.note = parser.value(QStringLiteral("note"));
    o.overwrite = parser.isSet(QStringLiteral("overwrite"));
    a.device = parser.value(QStringLiteral("device"));
    a.dataFolder = parser.value(QStringLiteral("data"));
    const QString balance = parser.value(QStringLiteral("balance"));
    o.download = balance == u"download";
    // The parser has no notion of a required option, so a missing --out shows up here as an empty
    // value.
    if (o.outFile.isEmpty()) return QStringLiteral("--out FILE.TST is missing");
    if (balance != u"all" && balance != u"download")
        return QStringLiteral("--balance '%1': expected all or download").arg(balance);
    const bool portGiven = parser.isSet(QStringLiteral("port"));
    if (portGiven && parser.isSet(QStringLiteral("device")))
        return QStringLiteral("--port or --device, not both");
    QString problem;
    int64_t port = 0;
    // Without --port the number stays 0, which is outside the accepted range and so can stand for
    // "not given" in RecordArgs.
    if (portGiven && !TakeNumber(parser, "port", 1, 32767, port, problem)) return problem;
    a.portNo = static_cast<int>(port);
    // The chain stops at the first bad number: with "--passes 0 --interval x" only --passes is
    // reported.
    if (!TakeNumber(parser, "passes", 1, kMostPasses, o.passes, problem) ||
        !TakeNumber(parser, "interval", 1, kMostSeconds, o.intervalSeconds, problem) ||
        !TakeNumber(parser, "average", 1, 32767, o.average, problem))
        return problem;
    return {};
}

// Ctrl-C and SIGTERM arrive through a descriptor the event loop watches, so the stop is
// noticed in the operations' own waits. After the first, the signals act as usual again:
// a second Ctrl-C ends the program at once (a stored pass is never half written).
class StopSignals {
  public:
    // The callback keeps references to all four arguments, so they must outlive this object;
    // RunRecord declares them before it.
    StopSignals(AppContext& ctx, Clock& clock, RecordPanel& panel, QTextStream& err) {
        sigemptyset(&mask_);
        sigaddset(&mask_, SIGINT);
        sigaddset(&mask_, SIGTERM);
        // Blocking has to come before the descriptor is used: an unblocked SIGINT would take its
        // default action and end the process instead of waiting to be read. If blocking fails, fd_
        // stays -1 and the signals act as usual.
        if (sigprocmask(SIG_BLOCK, &mask_, nullptr) != 0) return;
        // Non-blocking, so that the read loop below ends when no signal is left instead of hanging
        // in the event loop.
        fd_ = signalfd(-1, &mask_, SFD_NONBLOCK | SFD_CLOEXEC);
        if (fd_ < 0) return;
        notifier_.emplace(fd_, QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated,
                         [this, &ctx, &clock, &panel, &err] {
                             signalfd_siginfo info{};
                             // Takes every waiting signal, for instance a SIGINT and a SIGTERM
                             // together. One left pending would be delivered as soon as the mask
                             // is lifted below and end the program on the first request.
                             while (read(fd_, &info, sizeof info) > 0) {
                             }
                             // Only disabled, not destroyed, because the notifier is the sender
                             // whose signal is being handled here.
                             notifier_->setEnabled(false);
                             (void)sigprocmask(SIG_UNBLOCK, &mask_, nullptr);
                             panel.ClearProgress();
                             err << "stopping at the next check; Ctrl-C again ends at once\n";
                             err.flush();
                             // Set before the clock is woken, so that a wait which returns early
                             // already finds the request.
                             ctx.StopRequest = true;
                             clock.Wake();
                         });
    }
    ~StopSignals() {
        // The notifier goes first, since it must not watch a descriptor that is already closed.
        notifier_.reset();
        if (fd_ >= 0) close(fd_);
        (void)sigprocmask(SIG_UNBLOCK, &mask_, nullptr);
    }
    // A copy would close the same descriptor twice, and the callback holds the address of this
    // object.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    sigset_t mask_{};
    int fd_ = -1;
    // Made only once there is a descriptor to watch; as an optional it can also be ended before
    // that descriptor is closed.
    std::optional<QSocketNotifier> notifier_;
};

// Why a recording ended short, for stderr.
QString EndProblem(RecordEnd end) {
    // There is no default branch, so a compiler can warn when a new RecordEnd lacks its text. The
    // first two ends have none because ExitCode deals with them itself.
    switch (end) {
        case RecordEnd::Completed:
        case RecordEnd::Stopped:
            return {};
        case RecordEnd::NoBoxes:
            return QStringLiteral("no box answered");
        case RecordEnd::Refused:
            return QStringLiteral("the test file was not started (see the messages above)");
        case RecordEnd::NotBalanced:
            return QStringLiteral("the balance download left boxes unbalanced");
        case RecordEnd::TooManyReadings:
            return QStringLiteral("--average: the readings do not fit into the interval");
        case RecordEnd::StoreFailed:
            return QStringLiteral("a pass could not be stored; the recording stopped");
    }
    return {};
}

int ExitCode(const RecordResult& r, Streams& io, const QString& file) {
    // The count is printed for every end, so a recording that a fault cut short still tells how
    // many passes the file gained.
    io.out << "stored " << r.passesStored << " pass(es) in " << file << "\n";
    if (r.end == RecordEnd::Completed) return kExitOk;
    if (r.end == RecordEnd::Stopped) {
        io.out << "stopped on request\n";
        // 128 plus 2, the number of SIGINT; a stop by SIGTERM gives the same code.
        return kExitStopped;
    }
    io.err << "zt4610-tool record: " << EndProblem(r.end) << "\n";
    return kExitNotRecorded;
}

int RunRecord(const QCommandLineParser& parser, Streams& io) {
    RecordArgs a;
    // Everything typed is judged before the data folder or the port is touched, so wrong usage
    // leaves no trace.
    if (const QString problem = ReadOptions(parser, a); !problem.isEmpty())
        return UsageError(kRecordCommand, problem, io);
    AppContext ctx;
    ctx.DataFolder = a.dataFolder.isEmpty() ? DefaultDataFolder() : a.dataFolder;
    (void)EnsureFolder(ctx.DataFolder);
    const SettingsStore settings;
    // The settings' port goes in first, so it stands unless LoadConfig puts another in its place.
    ctx.ComPortNo = settings.ComPort();
    (void)LoadConfig(ctx);
    // A copy, taken before the session works on ctx, so RunRecording still has the table as it was
    // loaded, whatever happens to the one in ctx.
    const BoxRecords kept = ctx.BoxTable;
    // Applied after LoadConfig, so the typed port has the last word. The cast loses nothing, as
    // ReadOptions lets through 32767 at most.
    if (a.portNo > 0) ctx.ComPortNo = static_cast<int16_t>(a.portNo);
    // With --device the port number plays no part in choosing what is opened.
    const QString device = a.device.isEmpty() ? settings.PortDevice(ctx.ComPortNo) : a.device;
    // The transport, the clock and ctx are declared before the link that is built on them, so they
    // are destroyed after it.
    auto transport = TransportForDevice(device);
    const auto clock = MakeRealClock();
    SerialLink link(*transport, *clock, ctx);
    if (!OpenPort(link, *transport, kRecordCommand.name, device, io.err)) return kExitNoPort;
    io.out << "port: " << device << "\n";
    // Flushed now, because the recording that follows can run for a long time and the line would
    // otherwise wait in the buffer.
    io.out.flush();
    // The last argument is whether stderr is a terminal; redirected to a file, it should not
    // collect progress lines.
    RecordPanel panel(io.out, io.err, a.options.overwrite, isatty(STDERR_FILENO) == 1);
    RecordResult result;
    {
        // The inner block limits the special handling of the signals to the recording itself: at
        // its closing brace the descriptor is gone and Ctrl-C acts as usual again.
        const StopSignals stop(ctx, *clock, panel, io.err);
        // The one panel fills two places of the session.
        BoxSession session{ctx, link, *clock, panel, panel};
        result = RunRecording(session, a.options, kept);
    }
    // Clears the progress line first, so that the closing messages do not run into it.
    panel.ClearProgress();
    // Needs the link, so it comes before CloseLink. These closing steps run for every RecordEnd, a
    // fault or a stop included.
    SwitchWorkStatusToManual(link);
    link.CloseLink();
    TestDocument::ReleaseWriterLock();
    return ExitCode(result, io, a.options.outFile);
}

}  // namespace

// The two nulls mean that the command takes no FILE, and ToolHelp then lists the bare name. The
// initialisers go by position and must keep the order of the fields in Command.
const Command kRecordCommand = {
    "record",
    nullptr,
    nullptr,
    "Records a test: finds and balances the boxes, samples on a timer.",
    R"help(Finds the boxes on the line, balances them (or, with --balance download, gives them
back the balance kept in the configuration file of DIR), starts the test file and
records K passes by the timed-sampling rules of the program, one line per pass on
stdout. The program's messages are printed in its own Chinese words, with the answer
the tool gives where a message asks: OK to go on, and "no" to replacing an existing
test file with samples unless --overwrite is given. When stderr is a terminal, the
box being asked, the transfers and the countdown to the next pass are shown there on
one line. Ctrl-C or SIGTERM stops at the next check with every stored pass intact; a
second Ctrl-C ends at once.
)help",
    R"help(  0    every pass was stored
  1    nothing was recorded, or a fault stopped the recording
  2    the port cannot be opened, or wrong usage
  130  stopped by Ctrl-C or SIGTERM
)help",
    DeclareRecord,
    RunRecord};

}  // namespace zt::cli
