#pragma once
// An INI format for QSettings that writes section and key names as they are. Qt's own
// IniFormat percent-encodes blanks ("[Print%20Set]"), while the store's sections are
// "Print Set" and "Recent Files" with their blanks. Names in Qt's encoded form are read as
// the same names, so a store Qt's own format wrote still works.

#include <QSettings>

namespace zt {

// Registered with Qt on first use; the same value on every call.
[[nodiscard]] QSettings::Format PlainIniFormat();

// The format's reader and writer themselves, for a check of the text without QSettings
// (the INI fuzzer). The device forms, which QSettings calls, read or write the whole text
// in one piece through the forms on bytes.
bool ReadPlainIni(QIODevice& device, QSettings::SettingsMap& map);
bool WritePlainIni(QIODevice& device, const QSettings::SettingsMap& map);
void ReadPlainIni(QByteArrayView bytes, QSettings::SettingsMap& map);
[[nodiscard]] QByteArray PlainIniBytes(const QSettings::SettingsMap& map);

}  // namespace zt
