// Any bytes as the settings file: the reader ends with a map of keys, and what the writer
// makes of that map reads back as the same map, so a file name in the recent list (which
// may hold blanks, quotes, line breaks) can never become keys of its own.

#include <QBuffer>
#include <algorithm>

#include "fuzz_support.h"
#include "model/ini_format.h"

namespace zt {
namespace {

QSettings::SettingsMap Read(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    ZT_FUZZ_CHECK(ReadPlainIni(buffer, map));
    return map;
}

QByteArray Write(const QSettings::SettingsMap& map) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ZT_FUZZ_CHECK(WritePlainIni(buffer, map));
    return bytes;
}

// The keys a store of ours can hold: each part between slashes non-empty and without
// blanks at its ends (QSettings joins and trims them before the writer sees them), and
// none that starts like a comment or a section line (the program has no such key; the
// writer does not guard them). The values are what must survive, whatever they hold.
QSettings::SettingsMap AsQSettingsHoldsThem(const QSettings::SettingsMap& map) {
    QSettings::SettingsMap held;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QStringList parts = it.key().split(u'/');
        if (std::all_of(parts.cbegin(), parts.cend(),
                        [](const QString& p) { return !p.isEmpty() && p == p.trimmed(); }) &&
            !QStringLiteral("[;#").contains(parts.back().front()))
            held.insert(it.key(), it.value());
    }
    return held;
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    const QSettings::SettingsMap first = AsQSettingsHoldsThem(Read(fuzz::InputBytes(data, size)));
    const QByteArray written = Write(first);
    const QSettings::SettingsMap second = Read(written);
    ZT_FUZZ_CHECK(second.keys() == first.keys());
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        ZT_FUZZ_CHECK(second.value(it.key()).toString() == it.value().toString());
    // Written once, the text is what it stays.
    ZT_FUZZ_CHECK(Write(second) == written);

    // Each value as a recent file name, written back: it must come back as one value.
    QSettings::SettingsMap names;
    int i = 0;
    for (auto it = first.cbegin(); it != first.cend() && i < 4; ++it)
        names.insert(QStringLiteral("Recent Files/RecentFile%1").arg(++i), it.value());
    ZT_FUZZ_CHECK(Read(Write(names)) == names);
    return 0;
}
