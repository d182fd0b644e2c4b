/*
 * Turns the command line into settings on a BoxLine. Options that concern one box sit in a table,
 * and each row pairs the parser's texts with a handler that applies one value. AddBoxSimOptions
 * declares those rows and the line-wide options, and has to run before the parser processes the
 * arguments. ConfigureLine then walks the same table, splits each value into a box number and a
 * rest, and calls the row's handler. Handlers return an empty string on success or the reason for
 * refusal, and the first refusal ends the configuration.
 */
#include "boxsim_options.h"

#include <QStringList>
#include <optional>

namespace zt::sim {
namespace {

// The rest is empty both for "3" and for "3:", so handlers cannot tell the two apart.
struct Target {
    int jh = -1;
    QString rest;  // what follows "N:"
};

// "N" or "N:REST", N a box number 0..15.
std::optional<Target> SplitBox(const QString& value) {
    // Only the first colon splits, so "2:error" gives box 2 and "error", and later colons stay in
    // the rest. The range has to be checked here because BoxLine::Box clamps: 16 would otherwise
    // silently configure box 15.
    const qsizetype colon = value.indexOf(u':');
    bool ok = false;
    const int jh = value.left(colon < 0 ? value.size() : colon).toInt(&ok);
    if (!ok || jh < 0 || jh > 15) return std::nullopt;
    return Target{jh, colon < 0 ? QString() : value.mid(colon + 1)};
}

// An empty name counts as balanced, which is what lets "--box 3" work without a state. Names are
// matched case-sensitively.
std::optional<BoxState> StateNamed(const QString& name) {
    if (name.isEmpty() || name == u"balanced") return BoxState::Balanced;
    if (name == u"unbalanced") return BoxState::Unbalanced;
    if (name == u"error") return BoxState::Error;
    if (name == u"silent") return BoxState::Silent;
    return std::nullopt;
}

// Empty parts are skipped, so "1,,2" yields two numbers and an empty text yields an empty list
// rather than nullopt. Callers therefore check the size as well.
std::optional<QList<int>> Numbers(const QString& text) {
    QList<int> out;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        out << part.trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return out;
}

// Applies one value of an option; an empty result means it was fine.
using Apply = QString (*)(BoxLine&, const Target&);

QString ApplyBox(BoxLine& line, const Target& t) {
    const auto s = StateNamed(t.rest);
    if (!s) return QStringLiteral("unknown state \"%1\"").arg(t.rest);
    line.AddBox(t.jh, *s);
    return {};
}

QString ApplyReadings(BoxLine& line, const Target& t) {
    const auto v = Numbers(t.rest);
    if (!v || v->size() != kSimPoints) return QStringLiteral("ten readings are needed");
    Readings r{};
    for (int i = 0; i < kSimPoints; ++i)
        r[static_cast<size_t>(i)] = (*v)[i];
    line.Box(t.jh).SetReadings(r);
    return {};
}

QString ApplyPattern(BoxLine& line, const Target& t) {
    const auto v = Numbers(t.rest);
    if (!v || v->size() < 2 || v->size() > 3) return QStringLiteral("BASE,STEP[,DRIFT] needed");
    // A missing DRIFT becomes 0. With "3:1000,10,5" the formula in the help text gives 1000 + 20 +
    // 15 = 1035 for point 2 in pass 3.
    line.Box(t.jh).SetPattern((*v)[0], (*v)[1], v->size() > 2 ? (*v)[2] : 0);
    return {};
}

// Shared by two options, with overflow choosing which mark is set. Points are 1-based on the
// command line and 0-based in SimBox. Each is applied as it is checked, so "3,12" marks index 2
// before 12 is refused.
QString ApplyPoints(BoxLine& line, const Target& t, bool overflow) {
    const auto v = Numbers(t.rest);
    if (!v || v->isEmpty()) return QStringLiteral("point numbers 1..10 needed");
    for (const int p : *v) {
        if (p < 1 || p > kSimPoints) return QStringLiteral("point %1 is not 1..10").arg(p);
        if (overflow)
            line.Box(t.jh).SetOverflow(p - 1, true);
        else
            line.Box(t.jh).SetPointUnbalanced(p - 1, true);
    }
    return {};
}

QString ApplyOverflow(BoxLine& line, const Target& t) {
    return ApplyPoints(line, t, true);
}
QString ApplyCannotBalance(BoxLine& line, const Target& t) {
    return ApplyPoints(line, t, false);
}

QString ApplyAfterBalance(BoxLine& line, const Target& t) {
    const auto s = StateNamed(t.rest);
    if (!s) return QStringLiteral("unknown state \"%1\"").arg(t.rest);
    line.Box(t.jh).SetStateAfterBalance(*s);
    return {};
}

QString ApplyAfterDownload(BoxLine& line, const Target& t) {
    const auto s = StateNamed(t.rest);
    if (!s) return QStringLiteral("unknown state \"%1\"").arg(t.rest);
    line.Box(t.jh).SetStateAfterDownload(*s);
    return {};
}

// One "KEY[=VALUE]" of a fault list into faults; false when it is not understood.
bool TakeFault(const QString& item, ReplyFaults& f, int& silentAfter) {
    // Keys without a value, such as bad-end, simply leave value empty.
    const QString key = item.section(u'=', 0, 0);
    const QString value = item.section(u'=', 1);
    bool ok = true;
    if (key == u"junk-before") {
        f.junkBefore = QByteArray::fromHex(value.toLatin1());
    } else if (key == u"junk-after") {
        // "0A0D@20" means two bytes and a delay of 20 ms; without "@" the default delay of
        // ReplyFaults stays.
        f.junkAfter = QByteArray::fromHex(value.section(u'@', 0, 0).toLatin1());
        if (value.contains(u'@')) f.junkAfterDelayMs = value.section(u'@', 1).toInt(&ok);
    } else if (key == u"short") {
        f.keepBytes = value.toInt(&ok);
    } else if (key == u"bad-end") {
        f.wrongEndByte = true;
    } else if (key == u"count") {
        f.count = value.toInt(&ok);
    } else if (key == u"every") {
        f.every = value.toInt(&ok);
        ok = ok && f.every >= 1;
    } else if (key == u"data-only") {
        f.dataRepliesOnly = true;
    } else if (key == u"silent-after") {
        // Travels outside the struct because SimBox takes it through a setter of its own.
        silentAfter = value.toInt(&ok);
    } else {
        return false;
    }
    return ok;
}

// The whole list is parsed into a fresh ReplyFaults before the box is touched, so a bad item
// leaves the box as it was. SetFaults receives what this one value names, with defaults for the
// rest, so faults meant to act together belong in one list.
QString ApplyFault(BoxLine& line, const Target& t) {
    ReplyFaults f;
    int silentAfter = -1;
    for (const QString& item : t.rest.split(u',', Qt::SkipEmptyParts))
        if (!TakeFault(item.trimmed(), f, silentAfter))
            return QStringLiteral("fault \"%1\" not understood").arg(item);
    line.Box(t.jh).SetFaults(f);
    // The initial -1 marks silent-after as not given; 0 is a real setting and is passed on.
    if (silentAfter >= 0) line.Box(t.jh).SetSilentAfter(silentAfter);
    return {};
}

// The name serves both to declare the option and to look up its values, so a new per-box option
// needs only a handler and a row.
struct BoxOption {
    const char* name;
    const char* valueName;
    const char* help;
    Apply apply;
};

// Row order is also the order of application, whatever the order on the command line: every box
// value is applied before the first readings value.
const BoxOption kBoxOptions[] = {
    {"box", "N[:STATE]",
     "A box on the line. N is its number on the wire, 0..15 (box 0 is shown as 1). "
     "STATE: balanced (default), unbalanced, error or silent.",
     ApplyBox},
    {"readings", "N:V1,...,V10", "Fixed readings of box N, the same in every pass.", ApplyReadings},
    {"pattern", "N:BASE,STEP[,DRIFT]",
     "Readings of box N: BASE + STEP * point + DRIFT * pass (point 0..9, pass from 0). "
     "Default: 1000 * (N + 1) + 10 * point.",
     ApplyPattern},
    {"overflow", "N:P[,P...]", "Points (1..10) of box N that report an overflow.", ApplyOverflow},
    {"cannot-balance", "N:P[,P...]", "Points (1..10) of box N that report \"not balanced\".",
     ApplyCannotBalance},
    {"after-balance", "N:STATE", "The state a balance leaves box N in (default balanced).",
     ApplyAfterBalance},
    {"after-download", "N:STATE",
     "The state an accepted balance download leaves box N in (default balanced).",
     ApplyAfterDownload},
    {"fault", "N:F[,F...]",
     "Faults of box N's replies: junk-before=HEX, junk-after=HEX[@MS], short=BYTES, bad-end, "
     "data-only (only read replies), count=K (only the next K replies), every=K (only every "
     "K-th reply), silent-after=K (no answer after K answered frames).",
     ApplyFault},
};

}  // namespace

void AddBoxSimOptions(QCommandLineParser& parser) {
    for (const BoxOption& o : kBoxOptions)
        parser.addOption({QString::fromLatin1(o.name), QString::fromLatin1(o.help),
                          QString::fromLatin1(o.valueName)});
    // Entries with a third string take a value; the others are plain switches, tested with isSet.
    parser.addOptions({
        {"pace", "Pace the answers at the line speed (10 bits per byte at 1200 bit/s)."},
        {"latency", "How long a box thinks before it answers.", "MS"},
        {"noise", "Replace answer bytes at random with this probability.", "RATE[:SEED]"},
        {"require-remote", "Boxes answer only after the remote-work byte 0x20."},
        {"no-echo-download", "Boxes do not echo a balance download frame."},
        {"bare-digits", "Send digit bytes as 0..9 instead of ASCII '0'..'9'."},
        {"link", "Make a symbolic link to the terminal device.", "PATH"},
        {"tcp",
         "Serve the line on a TCP port (of 127.0.0.1 unless HOST is given) instead of a "
         "pseudo-terminal, as a serial device server in raw mode does; the answers are "
         "always paced at the line speed. Port 0 takes a free one.",
         "[HOST:]PORT"},
        {"log", "Append the decoded frames and the answers sent to this file.", "FILE"},
    });
}

// Settings made before a refusal stay on the line, so the caller should drop the line when this
// returns false, as main does by exiting.
bool ConfigureLine(const QCommandLineParser& parser, BoxLine& line, QString* error) {
    for (const BoxOption& o : kBoxOptions) {
        const QString name = QString::fromLatin1(o.name);
        // A repeated option yields all its values in the order given, which is how several boxes
        // are set up.
        for (const QString& value : parser.values(name)) {
            const auto target = SplitBox(value);
            const QString problem =
                target ? o.apply(line, *target) : QStringLiteral("box number 0..15 needed");
            // The three-argument arg() fills all places in one pass, so a "%1" typed by the user
            // is not expanded.
            if (!problem.isEmpty()) {
                *error = QStringLiteral("--%1 %2: %3").arg(name, value, problem);
                return false;
            }
        }
    }
    // Behind a device server there is a real line, whose speed nothing on the network
    // changes.
    line.SetPacing(parser.isSet("pace") || parser.isSet("tcp"));
    line.SetRequireRemote(parser.isSet("require-remote"));
    line.SetEchoDownload(!parser.isSet("no-echo-download"));
    line.SetAsciiDigits(!parser.isSet("bare-digits"));
    if (parser.isSet("latency")) {
        bool ok = false;
        const double ms = parser.value("latency").toDouble(&ok);
        // The comma expression stores the message and then returns false.
        if (!ok || ms < 0) return *error = QStringLiteral("--latency needs milliseconds"), false;
        // Fractions of a millisecond count: 2.5 becomes 2500 microseconds.
        line.SetLatencyUs(static_cast<int64_t>(ms * 1000));
    }
    if (parser.isSet("noise")) {
        bool ok = false;
        const QString v = parser.value("noise");
        // "0.01:7" gives rate 0.01 and seed 7. Without a seed the fixed value 1 is used, not one
        // drawn afresh for each run.
        const double rate = v.section(u':', 0, 0).toDouble(&ok);
        const uint32_t seed = v.contains(u':') ? v.section(u':', 1).toUInt() : 1;
        if (!ok || rate < 0 || rate > 1)
            return *error = QStringLiteral("--noise needs 0..1"), false;
        line.SetNoise(rate, seed);
    }
    return true;
}

}  // namespace zt::sim
