#include "ini_format.h"

#include <QIODevice>
#include <QMap>
#include <QStringList>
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

QString Quote(const QString& v) {
    QString out = QStringLiteral("\"");
    for (const QChar c : v) {
        switch (c.unicode()) {
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                    AppendEscape(out, "\\x", c.unicode(), kLowerHex);
                else
                    out += c;
        }
    }
    return out + u'"';
}

QString Unquote(const QString& v) {
    QString out;
    for (qsizetype i = 1; i < v.size() - 1; ++i) {
        const QChar c = v[i];
        if (c != u'\\' || i + 1 >= v.size() - 1) {
            out += c;
            continue;
        }
        const QChar e = v[++i];
        if (e == u'n')
            out += u'\n';
        else if (e == u'r')
            out += u'\r';
        else if (e == u't')
            out += u'\t';
        else if (e == u'x' && i + 2 < v.size() - 1) {
            out += QChar(v.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else
            out += e;
    }
    return out;
}

// The number the hex digits name[from, from + digits) spell, or -1.
int HexAt(const QString& name, qsizetype from, qsizetype digits) {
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

// Qt's own IniFormat writes a name's blanks and other signs as %XX and characters beyond
// Latin-1 as %UXXXX; such a name means the same section or key as its plain form. A "%"
// that starts neither stays as it is.
QString DecodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool wide = name[i] == u'%' && i + 1 < name.size() && name[i + 1] == u'U';
        const qsizetype from = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        const int code = name[i] == u'%' ? HexAt(name, from, digits) : -1;
        if (code < 0) {
            out += name[i];
            continue;
        }
        out += QChar(static_cast<char16_t>(code));
        i = from + digits - 1;
    }
    return out;
}

// The writer's side of DecodeName: a name is written as it stands, but for the signs the
// line cannot carry in a name ("=" ends it, a control character breaks the line) and a
// "%", which the reader would take for the start of an escape. Names of ours hold none.
QString EncodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%' || c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            AppendEscape(out, "%", c.unicode(), kUpperHex);
        else
            out += c;
    }
    return out;
}

QString ReadValue(const QString& raw) {
    const QString v = raw.trimmed();
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"') return Unquote(v);
    return v;
}

bool ReadIni(QIODevice& device, QSettings::SettingsMap& map) {
    const QStringList lines = QString::fromUtf8(device.readAll()).split(u'\n');
    QString section;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[' && line.back() == u']') {
            section = DecodeName(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        const QString key = DecodeName(line.left(eq).trimmed());
        const QString full = section.isEmpty() ? key : section + u'/' + key;
        map.insert(full, ReadValue(line.mid(eq + 1)));
    }
    return true;
}

bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map) {
    // Group the keys by section, keeping Qt's (sorted) order within each.
    QMap<QString, QStringList> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(u'/');
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        const QString key = it.key().mid(slash + 1);
        const QString value = it.value().toString();
        sections[EncodeName(section)].append(EncodeName(key) + u'=' +
                                             (NeedsQuotes(value) ? Quote(value) : value));
    }
    QString text;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!text.isEmpty()) text += u'\n';
        if (!it.key().isEmpty()) text += u'[' + it.key() + QStringLiteral("]\n");
        for (const QString& line : it.value())
            text += line + u'\n';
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
