// Any bytes as the settings file: the reader ends with a map of keys, and what the writer
// makes of that map reads back as the same map, so a file name in the recent list (which
// may hold blanks, quotes, line breaks) can never become keys of its own. The reader and
// writer are taken in their forms on bytes, which their device forms (QSettings') use.

#include "fuzz_support.h"
#include "model/ini_format.h"

namespace zt {
namespace {

QSettings::SettingsMap Read(QByteArrayView bytes) {
    QSettings::SettingsMap map;
    ReadPlainIni(bytes, map);
    return map;
}

// The keys a store of ours can hold: each part between slashes non-empty and without
// blanks at its ends (QSettings joins and trims them before the writer sees them), and
// none that starts like a comment or a section line (the program has no such key; the
// writer does not guard them). The values are what must survive, whatever they hold.
bool HeldPart(QStringView part) {
    return !part.isEmpty() && part.size() == part.trimmed().size();
}
bool QSettingsHolds(QStringView key) {
    qsizetype from = 0;
    for (qsizetype slash = key.indexOf(u'/'); slash >= 0; slash = key.indexOf(u'/', from)) {
        if (!HeldPart(key.sliced(from, slash - from))) return false;
        from = slash + 1;
    }
    const QStringView last = key.sliced(from);
    return HeldPart(last) && !QStringView(u"[;#").contains(last.front());
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    QSettings::SettingsMap first = Read(QByteArrayView(data, static_cast<qsizetype>(size)));
    first.removeIf(
        [](QSettings::SettingsMap::iterator entry) { return !QSettingsHolds(entry.key()); });
    const QByteArray written = PlainIniBytes(first);
    // The same keys, each with the same text.
    const QSettings::SettingsMap second = Read(written);
    ZT_FUZZ_CHECK(second == first);
    // Written once, the text is what it stays.
    ZT_FUZZ_CHECK(PlainIniBytes(second) == written);

    // Each value as a recent file name, written back: it must come back as one value.
    static const QString kRecent[] = {
        QStringLiteral("Recent Files/RecentFile1"), QStringLiteral("Recent Files/RecentFile2"),
        QStringLiteral("Recent Files/RecentFile3"), QStringLiteral("Recent Files/RecentFile4")};
    QSettings::SettingsMap names;
    auto value = first.cbegin();
    for (const QString& name : kRecent) {
        if (value == first.cend()) break;
        names.insert(names.cend(), name, *value++);
    }
    ZT_FUZZ_CHECK(Read(PlainIniBytes(names)) == names);
    return 0;
}
