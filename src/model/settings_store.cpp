/*
 * Keeps the program's settings in an INI file through one QSettings object, which exists even when
 * the path is refused, so no method has to test for it. Numbers are stored as decimal text and
 * read back through NumberAt, and each getter supplies its own fallback for a missing or unusable
 * value. Setters sync at once, except the journal limit, which stays pending until a later sync or
 * the destructor. The recent files are numbered keys starting at 1, which AddRecent and
 * RemoveRecent shift so that the list stays without gaps.
 */
#include "settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <limits>
#include <optional>

#include "file_kind.h"
#include "ini_format.h"

namespace zt {
namespace {

const QString kOrganisation = QStringLiteral("zt4610");
const QString kApplication = QStringLiteral("ZT4610应变测量系统");
// The part before the slash becomes the INI section, the rest the key within it.
const QString kPrintSet = QStringLiteral("Print Set/");
const QString kRecent = QStringLiteral("Recent Files/RecentFile%1");
const QString kPorts = QStringLiteral("Ports/COM%1");
const QString kJournalLimit = QStringLiteral("Journal/MaxBytes");

constexpr uint32_t kRed = 255;

// Goes through the text form, so a value set in this run and one read from the file parse alike.
// The whole text must be a base 10 number: "12abc" and an empty value both give nullopt.
std::optional<qint64> NumberAt(const QSettings& s, const QString& key) {
    const QVariant v = s.value(key);
    if (!v.isValid()) return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// A colour is a 32-bit value; old stores may hold it as a signed one.
uint32_t ColourAt(const QSettings& s, const QString& key, uint32_t fallback) {
    // The accepted range joins the signed and unsigned 32-bit ranges. The cast below wraps
    // negatives modulo 2^32: -16776961 becomes 4278190335, the same 32 bits.
    const std::optional<qint64> n = NumberAt(s, key);
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<uint32_t>::max())
        return fallback;
    return static_cast<uint32_t>(*n);
}

QString RecentKey(int i) {
    return kRecent.arg(i);
}

// QSettings reads its file as it is made: a FIFO there would block it for ever and a
// device would be read as settings. Such a path gets a store that lives in memory only
// (a nameless file is never read or written), and refusal() says why.
bool SettingsPathUsable(const QString& iniPath, FileFault& refusal) {
    const PathState state = ProbePath(iniPath);
    if (MayWriteTo(state)) return true;
    NoteFault(&refusal, iniPath, FileAction::Read, state.error, state.kind);
    return false;
}

}  // namespace

SettingsStore::SettingsStore() {
    // The path is put together by hand because it must be probed before a QSettings exists. It has
    // to name the file QSettings derives from the same organisation and application, or the probe
    // would judge a different one.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         u'/' + kOrganisation + u'/' + kApplication + QStringLiteral(".ini");
    settings_ = SettingsPathUsable(path, refusal_)
                    ? std::make_unique<QSettings>(PlainIniFormat(), QSettings::UserScope,
                                                  kOrganisation, kApplication)
                    : std::make_unique<QSettings>(QString(), PlainIniFormat());
}

// SettingsPathUsable writes to refusal_ inside this initializer, which works only because refusal_
// is declared before settings_ and so is already constructed. Swapping the two members would break
// it.
SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(
          SettingsPathUsable(iniPath, refusal_) ? iniPath : QString(), PlainIniFormat())) {}

SettingsStore::~SettingsStore() {
    // Writes out what is still pending, such as a journal limit set without a sync.
    settings_->sync();
}

QString SettingsStore::FileName() const {
    return settings_->fileName();
}

// The upper bound matters for the cast: a stored 40000 gives port 1 instead of wrapping to a
// negative number.
int16_t SettingsStore::ComPort() const {
    const std::optional<qint64> n = NumberAt(*settings_, kPrintSet + QStringLiteral("ComPort"));
    // Port numbers start at 1; anything else could name no device at all.
    if (!n || *n < 1 || *n > std::numeric_limits<int16_t>::max()) return 1;
    return static_cast<int16_t>(*n);
}

void SettingsStore::SetComPort(int16_t port) {
    settings_->setValue(kPrintSet + QStringLiteral("ComPort"), QString::number(port));
    settings_->sync();
}

uint32_t SettingsStore::AlertUpColor() const {
    return ColourAt(*settings_, kPrintSet + QStringLiteral("AlertUpColor"), kRed);
}

void SettingsStore::SetAlertUpColor(uint32_t colour) {
    settings_->setValue(kPrintSet + QStringLiteral("AlertUpColor"), QString::number(colour));
    settings_->sync();
}

uint32_t SettingsStore::AlertDnColor() const {
    return ColourAt(*settings_, kPrintSet + QStringLiteral("AlertDnColor"), kRed);
}

void SettingsStore::SetAlertDnColor(uint32_t colour) {
    settings_->setValue(kPrintSet + QStringLiteral("AlertDnColor"), QString::number(colour));
    settings_->sync();
}

// The default stands in only for a missing key; a format stored as empty text comes back empty.
QString SettingsStore::DotString() const {
    return settings_->value(kPrintSet + QStringLiteral("DotString"), QStringLiteral("0"))
        .toString();
}

void SettingsStore::SetDotString(const QString& format) {
    settings_->setValue(kPrintSet + QStringLiteral("DotString"), format);
    settings_->sync();
}

uint32_t SettingsStore::CurveColor(int i) const {
    // Guards the table lookup below. The 0 returned here is also the colour black, so a caller
    // cannot tell a bad index by the result.
    if (i < 0 || i >= kCurveCount) return 0;
    return ColourAt(*settings_, kPrintSet + QStringLiteral("CurveColor%1").arg(i),
                    kCurveColorValues[static_cast<size_t>(i)]);
}

void SettingsStore::SetCurveColor(int i, uint32_t colour) {
    // An index out of range is dropped, so no key is written that CurveColor would never read.
    if (i < 0 || i >= kCurveCount) return;
    settings_->setValue(kPrintSet + QStringLiteral("CurveColor%1").arg(i), QString::number(colour));
    settings_->sync();
}

QString SettingsStore::Language() const {
    return settings_->value(kPrintSet + QStringLiteral("Language")).toString();
}

void SettingsStore::SetLanguage(const QString& language) {
    settings_->setValue(kPrintSet + QStringLiteral("Language"), language);
    settings_->sync();
}

QStringList SettingsStore::RecentFiles() const {
    QStringList paths;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        const QString path = settings_->value(RecentKey(i)).toString();
        // The first empty or missing entry ends the list, even if a higher number still holds a
        // path.
        if (path.isEmpty()) break;
        paths.append(path);
    }
    return paths;
}

// Moves a path to the front. The match is on the exact text, so two spellings of one file count as
// two entries.
void SettingsStore::AddRecent(const QString& path) {
    if (path.isEmpty()) return;
    int p = kRecentFileCount;  // not in the list: every entry moves down, the fourth drops
    for (int i = 1; i <= kRecentFileCount; ++i) {
        if (settings_->value(RecentKey(i)).toString() == path) {
            p = i;
            break;
        }
    }
    // Runs from the back so that each entry is copied before it is overwritten. With A, B, C, D
    // stored, adding C gives p = 3: B goes to 3, A to 2, C to 1, and D stays at 4.
    for (int i = p; i >= 2; --i) {
        const QString source = settings_->value(RecentKey(i - 1)).toString();
        // Skipping empty sources keeps a short list from gaining keys with empty values.
        if (!source.isEmpty()) settings_->setValue(RecentKey(i), source);
    }
    settings_->setValue(RecentKey(1), path);
    settings_->sync();
}

// Finds the first match p and the highest key present n, then closes the gap. Removing B from A,
// B, C, D gives p = 2 and n = 4: C moves to 2, D to 3, and key 4 is deleted.
void SettingsStore::RemoveRecent(const QString& path) {
    int n = 0;
    int p = 0;
    for (int i = 1; i <= kRecentFileCount; ++i) {
        if (!settings_->contains(RecentKey(i))) continue;
        n = i;
        if (p == 0 && settings_->value(RecentKey(i)).toString() == path) p = i;
    }
    // A path that is not listed leaves the store untouched, without a sync.
    if (p == 0) return;
    for (int i = p; i < n; ++i)
        settings_->setValue(RecentKey(i), settings_->value(RecentKey(i + 1)));
    // After the shift the last entry is there twice, or is the match itself when p equals n;
    // either way key n has to go.
    settings_->remove(RecentKey(n));
    settings_->sync();
}

QString DefaultPortDevice(int portNo) {
    if (portNo < 1) return {};
    return QStringLiteral("/dev/ttyS%1").arg(portNo - 1);
}

QString SettingsStore::PortDevice(int n) const {
    const QString device = settings_->value(kPorts.arg(n)).toString();
    // An empty stored value counts as no mapping, just like a missing key.
    return device.isEmpty() ? DefaultPortDevice(n) : device;
}

void SettingsStore::SetPortDevice(int n, const QString& devicePath) {
    // Setting an empty path deletes the mapping, so PortDevice falls back to the default device
    // again.
    if (devicePath.isEmpty())
        settings_->remove(kPorts.arg(n));
    else
        settings_->setValue(kPorts.arg(n), devicePath);
    settings_->sync();
}

qint64 SettingsStore::JournalLimitBytes() const {
    const std::optional<qint64> n = NumberAt(*settings_, kJournalLimit);
    // Zero and negative limits are treated like a missing one and give the default of 10485760
    // bytes.
    return n && *n > 0 ? *n : kDefaultJournalLimitBytes;
}

void SettingsStore::SetJournalLimitBytes(qint64 bytes) {
    settings_->setValue(kJournalLimit, QString::number(bytes));
}

bool SettingsStore::Sync() {
    // The sync must come before the status is read, since a failure to write shows only once the
    // write has been tried.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace zt
