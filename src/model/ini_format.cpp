#include "ini_format.h"

#include <QIODevice>
#include <QMap>
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <vector>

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

// `lead` (up to two signs) and the last `digits` hex digits (up to four) of `code`, from
// `hex` (lower or upper case), in one append: the escapes of both writers. QString::arg
// took a quarter of the writer's time on names and values full of them, an append for
// each sign a tenth.
void AppendEscape(QString& out, QStringView lead, char16_t code, int digits, const char* hex) {
    std::array<char16_t, 6> escape = {0,
                                      0,
                                      char16_t(hex[(code >> 12) & 0xF]),
                                      char16_t(hex[(code >> 8) & 0xF]),
                                      char16_t(hex[(code >> 4) & 0xF]),
                                      char16_t(hex[code & 0xF])};
    // The lead goes right before the digits taken, over those left out.
    const qsizetype from = qsizetype(escape.size()) - digits - lead.size();
    std::copy(lead.utf16(), lead.utf16() + lead.size(), escape.begin() + from);
    out += QStringView(escape.data() + from, lead.size() + digits);
}
constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// The control characters and `others`, marked for a lookup of the signs below U+0080:
// every character of every name and quoted value is asked, and four comparisons each were
// a tenth of the writer.
constexpr std::array<bool, 0x80> ControlsAnd(std::u16string_view others) {
    std::array<bool, 0x80> marked{};
    for (char16_t c = 0; c < 0x20; ++c)
        marked[c] = true;
    marked[0x7F] = true;
    for (const char16_t c : others)
        marked[c] = true;
    return marked;
}

// The signs a quoted value writes as escapes.
constexpr auto kEscapedInQuotes = ControlsAnd(u"\"\\");

// Where the first character from `from` on is that a quoted value writes as an escape, or
// the value's size.
qsizetype NextQuotedEscapeAt(QStringView v, qsizetype from) {
    const char16_t* const chars = v.utf16();
    for (qsizetype i = from; i < v.size(); ++i) {
        if (chars[i] < 0x80 && kEscapedInQuotes[chars[i]]) return i;
    }
    return v.size();
}

// The value in quotes with C escapes, at the end of `out`; the runs between escapes in
// one piece each (a character at a time, a value was an append for each).
void AppendQuoted(QString& out, QStringView v) {
    out += u'"';
    qsizetype done = 0;
    for (qsizetype i = NextQuotedEscapeAt(v, 0); i < v.size(); i = NextQuotedEscapeAt(v, done)) {
        out += v.sliced(done, i - done);
        done = i + 1;
        switch (const char16_t c = v[i].unicode()) {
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
                AppendEscape(out, u"\\x", c, 2, kLowerHex);
        }
    }
    out += v.sliced(done);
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

// The keys and values of one read, written one after another into blocks that they all
// share: a string of its own for each key and each value was two allocations a key, most
// of a read's cost. A text ends in a NUL, as a string's utf16() promises; the room for one
// is made before it is written, so the block never moves under the texts taken from it.
class SharedTexts {
  public:
    // Room for `units` UTF-16 units, the NULs included; a block that has less left is left
    // to the texts taken from it, and a new one has room for `blockUnits` at least and
    // twice the last one's (sized by the rest of a text alone, the blocks for long sections
    // over many short keys came ever smaller and more often).
    void MakeRoom(qsizetype units, qsizetype blockUnits) {
        if (limit_ - end_ >= units) return;
        const qsizetype size = std::max({units, blockUnits, 2 * blockSize_});
        blockSize_ = size;
        block_ = QString(size, Qt::Uninitialized);
        begin_ = end_ = block_.data_ptr().data();  // not shared yet: no copy
        limit_ = begin_ + size;
    }
    SharedTexts& operator+=(QStringView s) {
        end_ = std::copy(s.utf16(), s.utf16() + s.size(), end_);
        return *this;
    }
    SharedTexts& operator+=(QChar c) {
        *end_++ = c.unicode();
        return *this;
    }
    // What was written since the last Take, as a string that holds on to the block.
    QString Take() {
        QString::DataPointer text = block_.data_ptr();
        text.ptr = begin_;
        text.size = end_ - begin_;
        *end_++ = u'\0';
        begin_ = end_;
        return QString(std::move(text));
    }

  private:
    QString block_;
    qsizetype blockSize_ = 0;
    char16_t* begin_ = nullptr;
    char16_t* end_ = nullptr;
    char16_t* limit_ = nullptr;
};

// The text between the quotes of `v`, its escapes undone, at the end of `out`; the runs
// between escapes are taken in one piece each. "\x" takes two hex digits, as the writer
// makes them, or is an "x": taking any two characters swallowed half of a surrogate pair
// after it, and the value came back as another.
void AppendUnquoted(SharedTexts& out, QStringView v) {
    const QStringView body = v.sliced(1, v.size() - 2);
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
}

// Qt's own IniFormat writes a name's blanks and other signs as %XX and characters beyond
// Latin-1 as %UXXXX; such a name means the same section or key as its plain form. A "%"
// that starts neither stays as it is. The plain form goes at the end of `out`, the runs
// between escapes in one piece each.
template <typename Text>
void AppendDecodedName(Text& out, QStringView name) {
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

// The signs below U+0080 that a name cannot carry as they stand.
constexpr auto kEscapedInName = ControlsAnd(u"%=");

// Half of a surrogate pair without its other half has no UTF-8 form: written as it stands
// it would come back as U+FFFD, another name. Qt's %UXXXX form carries it.
bool LoneSurrogateAt(QStringView s, qsizetype i) {
    if (s[i].isHighSurrogate()) return i + 1 >= s.size() || !s[i + 1].isLowSurrogate();
    if (s[i].isLowSurrogate()) return i == 0 || !s[i - 1].isHighSurrogate();
    return false;
}

// Where the first character from `from` on is that a name cannot carry as it stands, or
// the name's size: "=" would end the name, a control character break the line, a lone
// surrogate has no UTF-8 form, and the reader would take a "%" for the start of an escape.
qsizetype NextEscapeAt(QStringView name, qsizetype from) {
    const char16_t* const chars = name.utf16();
    for (qsizetype i = from; i < name.size(); ++i) {
        const char16_t c = chars[i];
        if (c < 0x80 ? kEscapedInName[c] : QChar::isSurrogate(c) && LoneSurrogateAt(name, i))
            return i;
    }
    return name.size();
}

// The writer's side of AppendDecodedName: a name is written as it stands, but for the
// signs NextEscapeAt finds, in Qt's %XX or %UXXXX form. Names of ours hold none. The runs
// between escapes go to `out` in one piece each.
void AppendEncodedName(QString& out, QStringView name) {
    qsizetype done = 0;
    for (qsizetype i = NextEscapeAt(name, 0); i < name.size(); i = NextEscapeAt(name, done)) {
        out += name.sliced(done, i - done);
        const char16_t c = name[i].unicode();
        if (QChar::isSurrogate(c)) {
            AppendEscape(out, u"%U", c, 4, kUpperHex);
        } else {
            AppendEscape(out, u"%", c, 2, kUpperHex);
        }
        done = i + 1;
    }
    out += name.sliced(done);
}

// A value as written: in quotes with escapes, or bare.
void AppendValue(SharedTexts& out, QStringView raw) {
    const QStringView v = raw.trimmed();
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        AppendUnquoted(out, v);
    else
        out += v;
}

// The line of `text` that starts at `from`, without its line break; `from` moves to the
// next line. Qt's indexOf finds the breaks a run at a time (QStringTokenizer, compiled
// here, went through the text a character at a time).
QStringView NextLine(QStringView text, qsizetype& from) {
    qsizetype end = text.indexOf(u'\n', from);
    if (end < 0) end = text.size();
    const QStringView line = text.sliced(from, end - from);
    from = end + 1;
    return line;
}

// The lines are looked at in place, as views of the whole text: a file of a few
// kilobytes took hundreds of allocations for the copies of its lines and their parts.
// Each key is put at the end of the keys read first: the writer's lines come in the map's
// order within each section, so most keys of a file it wrote go there without a search.
// They are gathered in the standard map under Qt's and handed over whole, which also
// spares each key Qt's checks for a shared map and a second search for its place; a key
// read again replaces the value before, and the keys read replace those of `map`.
void ReadIniText(QByteArrayView bytes, QSettings::SettingsMap& map) {
    std::map<QString, QVariant> read;
    const QString text = QString::fromUtf8(bytes);
    QString section;  // decoded, with its "/" when not empty
    SharedTexts texts;
    for (qsizetype from = 0; from < text.size();) {
        const QStringView line = NextLine(text, from).trimmed();
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[' && line.back() == u']') {
            section.truncate(0);  // keeps its room for the next section's name
            AppendDecodedName(section, line.sliced(1, line.size() - 2).trimmed());
            if (!section.isEmpty()) section += u'/';
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        // Decoding never makes a name or a value longer: the key and the value take at most
        // the section and the line but its "=", and their two NULs. A new block has room
        // for twice the rest of the text, enough for its keys unless their sections are long.
        const qsizetype keyAndValue = section.size() + line.size() + 1;
        texts.MakeRoom(keyAndValue, keyAndValue + 2 * (text.size() - from));
        texts += section;
        AppendDecodedName(texts, line.first(eq).trimmed());
        QString key = texts.Take();
        AppendValue(texts, line.sliced(eq + 1));
        // Read again, a key keeps its node and takes the last value: a node made for it
        // first and then dropped was an allocation and a free for every repeated line.
        read.insert_or_assign(read.end(), std::move(key), texts.Take());
    }
    // QSettings hands over an empty map: taking the keys read whole spares the empty map's
    // own room that a merge into it would make first.
    if (map.isEmpty())
        map = QSettings::SettingsMap(std::move(read));
    else
        map.insert(QSettings::SettingsMap(std::move(read)));
}

bool ReadIni(QIODevice& device, QSettings::SettingsMap& map) {
    ReadIniText(device.readAll(), map);
    return true;
}

// One key's line, "name=value", at the end of the text.
void AppendKeyLine(QString& out, QStringView key, const QString& value) {
    AppendEncodedName(out, key);
    out += u'=';
    if (NeedsQuotes(value))
        AppendQuoted(out, value);
    else
        out += value;
    out += u'\n';
}

// A key's section ("" for none) and its name within the section.
QStringView SectionOf(QStringView key) {
    return key.first(std::max<qsizetype>(key.lastIndexOf(u'/'), 0));
}
QStringView NameOf(QStringView key) {
    return key.sliced(key.lastIndexOf(u'/') + 1);
}

// Keys of the map in a row that share a section, whose name as written is `name`: the
// section as it stands in the keys, or an escaped name that ends at `nameEnd` of the
// runs' names (-1 for none); `order` is the run's place among the map's runs.
struct SectionRun {
    QStringView name;
    qsizetype nameEnd;
    qsizetype order;
    QSettings::SettingsMap::const_iterator begin, end;
};

// The map's keys as runs of one section each, in the order of the sections' written
// names; the runs of one section, and the keys of a run, in Qt's (sorted) order. A name
// that needs no escape (every name of ours) is a view of the keys; the escaped ones lie
// one after another in one string (a string for each was a fifth of the writer's time on
// files of many sections). `size` grows by
// what the text takes at least: the lines' names and values, the sections' heads.
class SectionRuns {
  public:
    SectionRuns(const QSettings::SettingsMap& map, qsizetype& size) {
        runs_.reserve(map.size());  // at most a run a key: grown run by run, it moved them all
        QStringView section;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            size += NameOf(it.key()).size() + it.value().toString().size() + 2;
            if (!runs_.empty() && SectionOf(it.key()) == section) continue;
            if (!runs_.empty()) runs_.back().end = it;
            section = SectionOf(it.key());
            const bool asItStands = NextEscapeAt(section, 0) == section.size();
            if (!asItStands) AppendEncodedName(names_, section);
            runs_.push_back({section, asItStands ? -1 : names_.size(), qsizetype(runs_.size()), it,
                             map.cend()});
        }
        // The escaped names' views, once the names no longer move.
        for (qsizetype from = 0; SectionRun & run : runs_) {
            if (run.nameEnd >= 0) {
                run.name = QStringView(names_).sliced(from, run.nameEnd - from);
                from = run.nameEnd;
            }
            size += run.name.size() + 4;
        }
        // Sorted in place by name, then by place: a stable sort took a buffer of its own.
        // The runs of a map of ours come in that order already.
        const auto byNameThenPlace = [](const SectionRun& a, const SectionRun& b) {
            const int byName = a.name.compare(b.name);
            return byName != 0 ? byName < 0 : a.order < b.order;
        };
        if (!std::is_sorted(runs_.begin(), runs_.end(), byNameThenPlace))
            std::sort(runs_.begin(), runs_.end(), byNameThenPlace);
    }
    const std::vector<SectionRun>& Runs() const { return runs_; }

  private:
    QString names_;
    std::vector<SectionRun> runs_;
};

// The whole text is made in one string, its size taken beforehand: the lines of each
// section in a string of their own, grown line by line and then copied into the text, were
// a third of the writer's allocations.
QByteArray IniText(const QSettings::SettingsMap& map) {
    qsizetype size = 0;
    const SectionRuns sections(map, size);
    const std::vector<SectionRun>& runs = sections.Runs();
    QString text;
    text.reserve(size);
    for (auto run = runs.cbegin(); run != runs.cend(); ++run) {
        const QStringView name = run->name;
        if (run == runs.cbegin() || name != std::prev(run)->name) {
            if (run != runs.cbegin()) text += u'\n';
            if (!name.isEmpty()) {
                text += u'[';
                text += name;
                text += QLatin1String("]\n");
            }
        }
        for (auto it = run->begin; it != run->end; ++it)
            AppendKeyLine(text, NameOf(it.key()), it.value().toString());
    }
    return text.toUtf8();
}

bool WriteIni(QIODevice& device, const QSettings::SettingsMap& map) {
    const QByteArray bytes = IniText(map);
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

void ReadPlainIni(QByteArrayView bytes, QSettings::SettingsMap& map) {
    ReadIniText(bytes, map);
}

QByteArray PlainIniBytes(const QSettings::SettingsMap& map) {
    return IniText(map);
}

}  // namespace zt
