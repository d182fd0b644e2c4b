#pragma once
// The per-user settings store: port number, alarm and curve colours, the number format
// of measured values, the recent-files list, the port-to-device mapping and the size
// limit of the test journals. Every call
// reads or writes the store directly; nothing is cached.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <memory>

#include "file_kind.h"

class QSettings;

namespace zt {

inline constexpr int kRecentFileCount = 4;
inline constexpr int kCurveCount = 4;
// The fixed colours of curves 0..3 (red + 256 green + 65536 blue): black, red, green,
// blue. The curve window always draws with them and writes these keys from them.
inline constexpr std::array<uint32_t, kCurveCount> kCurveColorValues = {0, 255, 65280, 16711680};

// How large a test's journal may grow when the settings store does not say.
inline constexpr qint64 kDefaultJournalLimitBytes = qint64{10} * 1024 * 1024;

// The device of port n when the store maps none: /dev/ttyS<n-1>; empty below 1.
[[nodiscard]] QString DefaultPortDevice(int portNo);

class SettingsStore {
  public:
    // ~/.config/zt4610/ZT4610应变测量系统.ini
    SettingsStore();
    // An explicit INI file, for tests and tools.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    [[nodiscard]] QString FileName() const;
    // Set when the store's file is not a regular file (a FIFO, a device, a folder): the
    // store then lives in memory only, for this run, and the file is left alone.
    [[nodiscard]] const FileFault& Refusal() const { return refusal_; }

    // Section "Print Set". A value that is not a number counts as missing.
    [[nodiscard]] int16_t ComPort() const;  // 1 when missing or not a positive port
    void SetComPort(int16_t port);
    [[nodiscard]] uint32_t AlertUpColor() const;  // 255 (red) when missing
    void SetAlertUpColor(uint32_t colour);
    [[nodiscard]] uint32_t AlertDnColor() const;  // 255 (red) when missing
    void SetAlertDnColor(uint32_t colour);
    [[nodiscard]] QString DotString() const;  // "0" when missing
    void SetDotString(const QString& format);
    // Curve i (0..3); missing keys give the curve window's fixed colours.
    [[nodiscard]] uint32_t CurveColor(int i) const;
    void SetCurveColor(int i, uint32_t colour);

    // The language of the windows: "zh_CN", "en", or empty to follow the locale.
    [[nodiscard]] QString Language() const;
    void SetLanguage(const QString& language);

    // Section "Recent Files": the stored paths, most recent first (at most four).
    [[nodiscard]] QStringList RecentFiles() const;
    void AddRecent(const QString& path);
    void RemoveRecent(const QString& path);

    // Section "Ports": the device port number n opens ("COM<n>", else /dev/ttyS<n-1>).
    [[nodiscard]] QString PortDevice(int n) const;
    void SetPortDevice(int n, const QString& devicePath);

    // Section "Journal", key "MaxBytes": how large a test's journal may grow before its
    // older half is dropped; 10 MB when missing or not a positive number.
    [[nodiscard]] qint64 JournalLimitBytes() const;
    void SetJournalLimitBytes(qint64 bytes);

    // Writes pending changes to disk (also done on destruction); false on an error.
    bool Sync();

  private:
    FileFault refusal_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace zt
