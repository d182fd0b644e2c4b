#include "ini_format.h"

#include <QIODevice>
#include <QMap>
#include <QStringTokenizer>
#include <cctype>

namespace zt {
namespace {

// A value is written bare unless reading it back bare would change it: a line break
// would start a new key (a file name may hold one), and blanks at either end or a
// leading quote would be lost or misread. Those values go in quotes with C escapes.
bool NeedsQuotes(const QString& v) {
    if (v.isEmpty()) return false;
    if (v.front() == u'"' || v.front().isSpace() || v.back().isSpace()) return true;
    for (const QChar c : v) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    }
    return false;
}

// Two hex digits of a code below 0x100 from `digits` (lower or upper case), behind
// `lead`: the escapes of both writers, made without QString::arg, which took a quarter
// of the writer's time on names and values full of them.
void AppendEscape(QString& out, const char* lead, char16_t code, const char* digits) {
    out += QLatin1String(lead);
    out += QLatin1Char(digits[(code >> 4) & 0xF]);
    out += QLatin1Char(digits[code & 0xF]);
}
constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// The value in quotes with C escapes, at the end of `out`.
void AppendQuoted(QString& out, QStringView v) {
    out += u'"';
    for (const QChar c : v) {
        switch (c.unicode()) {
            case '"':
                out += QLatin1String("\\\"");
                break;
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    AppendEscape(out, "\\x", c.unicode(), kLowerHex);
                else
                    out += c;
        }
    }
    out += u'"';
}

// The number the hex digits name[from, from + digits) spell, or -1.
int HexAt(QStringView name, qsizetype from, qsizetype digits) {
    if (from + digits > name.size()) return -1;
    int code = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        const char c = name[i].toLatin1();
        if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
        code = code * 16 +
               (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return code;
}

// The text between the quotes of `v`, its escapes undone; the runs between escapes are
// taken in one piece each. "\x" takes two hex digits, as the writer makes them, or is an
// "x": taking any two characters swallowed half of a surrogate pair after it, and the
// value came back as another.
QString Unquote(QStringView v) {
    const QStringView body = v.sliced(1, v.size() - 2);
    QString out;
    out.reserve(body.size());
    qsizetype done = 0;
    for (qsizetype i = body.indexOf(u'\\'); i >= 0 && i + 1 < body.size();
         i = body.indexOf(u'\\', done)) {
        out += body.sliced(done, i - done);
        const QChar e = body[i + 1];
        done = i + 2;
        if (e == u'n')
            out += u'\n';
        else if (e == u'r')
            out += u'\r';
        else if (e == u't')
            out += u'\t';
        else if (const int code = e == u'x' ? HexAt(body, i + 2, 2) : -1; code >= 0) {
            out += QChar(static_cast<char16_t>(code));
            done = i + 4;
        } else
            out += e;
    }
    out += body.sliced(done);
    return out;
}

// Qt's own IniFormat writes a name's blanks and other signs as %XX and characters beyond
// Latin-1 as %UXXXX; such a name means the same section or key as its plain form. A "%"
// that starts neither stays as it is. The plain form goes at the end of `out`, the runs
// between escapes in one piece each.
void AppendDecodedName(QString& out, QStringView name) {
    qsizetype done = 0;
    for (qsizetype i = name.indexOf(u'%'); i >= 0; i = name.indexOf(u'%', done)) {
        out += name.sliced(done, i - done);
        const bool wide = i + 1 < name.size() && name[i + 1] == u'U';
        const qsizetype from = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        const int code = HexAt(name, from, digits);
        if (code < 0) {
            out += u'%';
            done = i + 1;
            continue;
        }
        out += QChar(static_cast<char16_t>(code));
        done = from + digits;
    }
    out += name.sliced(done);
}

bool NeedsEscape(QChar c) {
    return c == u'%' || c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// Half of a surrogate pair without its other half has no UTF-8 form: written as it stands
// it would come back as U+FFFD, another name. Qt's %UXXXX form carries it.
bool LoneSurrogateAt(QStringView s, qsizetype i) {
    if (s[i].isHighSurrogate()) return i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    if (s[i].isLowSurrogate()) return i == 0 || !s[i - 1].isHighSurrogate();
    return false;
}

// The writer's side of AppendDecodedName: a name is written as it stands, but for the
// signs the line cannot carry in a name ("=" ends it, a control character breaks the
// line, a lone surrogate has no UTF-8 form) and a "%", which the reader would take for
// the start of an escape. Names of ours hold none.
void AppendEncodedName(QString& out, QStringView name) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (NeedsEscape(c)) {
            AppendEscape(out, "%", c.unicode(), kUpperHex);
        } else if (c.isSurrogate() && LoneSurrogateAt(name, i)) {
            AppendEscape(out, "%U", c.unicode() >> 8, kUpperHex);
            AppendEscape(out, "", c.unicode() & 0xFF, kUpperHex);
        } else {
            out += c;
        }
    }
}

QString ReadValue(QStringView raw) {
    const QStringView v = raw.trimmed();
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') return Unquote(v);
    return v.toString();
}

// The lines are looked at in place, as views of the whole text: a file of a few
// kilobytes took hundreds of allocations for the copies of its lines and their parts.
bool ReadIni(QIODevice& device, QSettings::SettingsMap& map) {
    const QString text = QString::fromUtf8(device.readAll());
    QString section;  // decoded, with its "/" when not empty
    for (const QStringView raw : QStringTokenizer(text, u'\n')) {
        const QStringView line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[' && line.back() == u']') {
            section.clear();
            AppendDecodedName(section, line.sliced(1, line.size() - 2).trimmed());
            if (!section.isEmpty()) section += u'/';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        QString full;
        full.reserve(section.size() + eq);
        full += section;
        AppendDecodedName(full, line.first(eq).trimmed());
        map.insert(full, ReadValue(line.sliced(eq + 1)));
    }
    return true;
}

// One key's line, "name=value", at the end of its section's text.
void AppendKeyLine(QString& out, QStringView key, const QString& value) {
    AppendEncodedName(out, key);
    out += u'=';
    if (NeedsQuotes(value))
        AppendQuoted(out, value);
    else
        out += value;
    out += u'\n';
}

bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map) {
    // Group the keys by section, keeping Qt's (sorted) order within each. Each section's
    // lines are made in one text of their own; the section of the key before is looked up
    // once, as a run of keys mostly shares it.
    QMap<QString, QString> sections;
    QStringView lastSection;
    QString* lines = nullptr;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QStringView key(it.key());
        const qsizetype slash = key.lastIndexOf(u'/');
        const QStringView section = slash < 0 ? QStringView() : key.first(slash);
        if (!lines || section != lastSection) {
            QString name;
            AppendEncodedName(name, section);
            lines = &sections[name];
            lastSection = section;
        }
        AppendKeyLine(*lines, key.sliced(slash + 1), it.value().toString());
    }
    QString text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty()) text += u'\n';
        if (!it.key().isEmpty()) {
            text += u'[';
            text += it.key();
            text += QLatin1String("]\n");
        }
        text += it.value();
    }
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

}  // namespace

QSettings::Format PlainIniFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("ini"), ReadIni, WriteIni);
    return format;
}

bool ReadPlainIni(QIODevice& device, QSettings::SettingsMap& map) {
    return ReadIni(device, map);
}

bool WritePlainIni(QIODevice& device, const QSettings::SettingsMap& map) {
    return WriteIni(device, map);
}

}  // namespace zt
