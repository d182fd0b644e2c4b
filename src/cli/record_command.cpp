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
#include "link/box_session.h"
#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "measure/unattended_record.h"
#include "model/app_context.h"
#include "model/config_file.h"
#include "model/data_folder.h"
#include "model/settings_store.h"

namespace zt::cli {
namespace {

constexpr int kExitNotRecorded = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 130;  // as a shell reports a run ended by Ctrl-C
constexpr int64_t kMostPasses = 32767;
constexpr int64_t kMostSeconds = 10LL * 366 * 24 * 3600;

struct RecordArgs {
    RecordOptions options;
    int portNo = 0;  // 0: the port of the settings store and the configuration file
    QString device;
    QString dataFolder;
    QString problem;
};

bool TakeNumber(const QString& text, int64_t low, int64_t high, int64_t& out) {
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < low || v > high) return false;
    out = v;
    return true;
}

// One option and its value; false with the problem set when it does not fit.
bool TakeOption(RecordArgs& a, const QString& name, const QString& value) {
    RecordOptions& o = a.options;
    int64_t n = 0;
    const auto bad = [&](const char* what) {
        a.problem = QStringLiteral("%1 '%2': %3").arg(name, value, QString::fromUtf8(what));
        return false;
    };
    if (name == "--out")
        o.outFile = value;
    else if (name == "--device")
        a.device = value;
    else if (name == "--data")
        a.dataFolder = value;
    else if (name == "--note")
        o.note = value;
    else if (name == "--balance") {
        if (value != "all" && value != "download") return bad("expected all or download");
        o.download = value == "download";
    } else if (name == "--port") {
        if (!TakeNumber(value, 1, 32767, n)) return bad("not a port number 1..32767");
        a.portNo = static_cast<int>(n);
    } else if (name == "--passes") {
        if (!TakeNumber(value, 1, kMostPasses, o.passes)) return bad("not a count 1..32767");
    } else if (name == "--interval") {
        if (!TakeNumber(value, 1, kMostSeconds, o.intervalSeconds)) return bad("not seconds >= 1");
    } else if (name == "--average") {
        if (!TakeNumber(value, 1, 32767, o.average)) return bad("not a count 1..32767");
    } else {
        a.problem = QStringLiteral("unexpected argument '%1'").arg(name);
        return false;
    }
    return true;
}

RecordArgs ParseArgs(const QStringList& args) {
    RecordArgs a;
    for (qsizetype i = 0; i < args.size() && a.problem.isEmpty(); ++i) {
        if (args[i] == "--overwrite") {
            a.options.overwrite = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            a.problem = QStringLiteral("'%1' needs a value").arg(args[i]);
            break;
        }
        (void)TakeOption(a, args[i], args[i + 1]);
        ++i;
    }
    if (a.problem.isEmpty() && a.options.outFile.isEmpty()) a.problem = "--out FILE.TST is missing";
    if (a.problem.isEmpty() && a.portNo > 0 && !a.device.isEmpty())
        a.problem = "--port or --device, not both";
    return a;
}

// Ctrl-C and SIGTERM arrive through a descriptor the event loop watches, so the stop is
// noticed in the operations' own waits. After the first, the signals act as usual again:
// a second Ctrl-C ends the program at once (a stored pass is never half written).
class StopSignals {
  public:
    StopSignals(AppContext& ctx, Clock& clock, QTextStream& err) {
        sigemptyset(&mask_);
        sigaddset(&mask_, SIGINT);
        sigaddset(&mask_, SIGTERM);
        if (sigprocmask(SIG_BLOCK, &mask_, nullptr) != 0) return;
        fd_ = signalfd(-1, &mask_, SFD_NONBLOCK | SFD_CLOEXEC);
        if (fd_ < 0) return;
        notifier_.emplace(fd_, QSocketNotifier::Read);
        QObject::connect(&*notifier_, &QSocketNotifier::activated, [this, &ctx, &clock, &err] {
            signalfd_siginfo info{};
            while (read(fd_, &info, sizeof info) > 0) {
            }
            notifier_->setEnabled(false);
            (void)sigprocmask(SIG_UNBLOCK, &mask_, nullptr);
            err << "stopping at the next check; Ctrl-C again ends at once\n";
            err.flush();
            ctx.StopRequest = true;
            clock.Wake();
        });
    }
    ~StopSignals() {
        notifier_.reset();
        if (fd_ >= 0) close(fd_);
        (void)sigprocmask(SIG_UNBLOCK, &mask_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    sigset_t mask_{};
    int fd_ = -1;
    std::optional<QSocketNotifier> notifier_;
};

int ExitCode(const RecordResult& r, QTextStream& out, const QString& file) {
    out << "stored " << r.passesStored << " pass(es) in " << file << "\n";
    switch (r.end) {
        case RecordEnd::Completed:
            return kExitOk;
        case RecordEnd::Stopped:
            out << "stopped on request\n";
            return kExitStopped;
        case RecordEnd::NoBoxes:
            out << "no box answered\n";
            return kExitNotRecorded;
        default:
            return kExitNotRecorded;
    }
}

int RunRecord(const QStringList& args, Streams& io) {
    const RecordArgs a = ParseArgs(args);
    if (!a.problem.isEmpty()) {
        io.err << "zt4610-tool record: " << a.problem << "\n";
        return kExitUsage;
    }
    AppContext ctx;
    ctx.DataFolder = a.dataFolder.isEmpty() ? DefaultDataFolder() : a.dataFolder;
    (void)EnsureFolder(ctx.DataFolder);
    const SettingsStore settings;
    ctx.ComPortNo = settings.ComPort();
    (void)LoadConfig(ctx);
    const BoxRecords kept = ctx.BoxTable;
    if (a.portNo > 0) ctx.ComPortNo = static_cast<int16_t>(a.portNo);
    const QString device = a.device.isEmpty() ? settings.PortDevice(ctx.ComPortNo) : a.device;
    auto transport = SerialTransport::ForDevice(device);
    const auto clock = MakeRealClock();
    SerialLink link(*transport, *clock, ctx);
    TerminalPanel panel(io.out, a.options.overwrite);
    if (!link.OpenLink(panel)) {
        io.err << "zt4610-tool record: cannot open " << device << ": " << transport->ErrorText()
               << "\n";
        return kExitUsage;
    }
    io.out << "port: " << device << "\n";
    io.out.flush();
    RecordResult result;
    {
        const StopSignals stop(ctx, *clock, io.err);
        BoxSession session{ctx, link, *clock, panel};
        result = RunRecording(session, a.options, kept);
    }
    SwitchWorkStatusToManual(link);
    link.CloseLink();
    return ExitCode(result, io.out, a.options.outFile);
}

}  // namespace

const Command kRecordCommand = {
    "record",
    "[--port N | --device PATH] --out FILE.TST [--balance all|download] [--passes K] "
    "[--interval SECONDS] [--average A] [--note TEXT] [--overwrite] [--data DIR]",
    "finds the boxes, balances them (or downloads the balance kept in the configuration file "
    "of DIR, default ~/.local/share/zt4610), starts the test file and records K passes by the "
    "timed-sampling rules, one line per pass; an existing file with samples is replaced "
    "(after a backup in DIR/Temp) only with --overwrite; Ctrl-C stops with everything stored "
    "intact; exit 0 all passes stored, 1 not recorded or stopped by a fault, 2 wrong usage "
    "or the port cannot be opened, 130 stopped on request",
    RunRecord};

}  // namespace zt::cli
