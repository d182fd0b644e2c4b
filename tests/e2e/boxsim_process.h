#pragma once
// zt4610-boxsim started for one test: serves its line on a fresh pseudo-terminal (or a
// TCP port) and is stopped with SIGTERM when the test ends.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zt {

// The application the serial port and the real clock need.
void EnsureCoreApplication();

class BoxSimProcess {
  public:
    // Starts the simulator with these options (a log file is added); false when it did
    // not print its device (or tcp:// address).
    bool Start(const QStringList& options);
    ~BoxSimProcess();

    [[nodiscard]] const QString& Device() const { return device_; }
    [[nodiscard]] QString LogPath() const { return dir_.filePath("frames.log"); }
    // The decoded lines of the log, without their time stamps.
    [[nodiscard]] QStringList LogLines() const;
    // Stops it with SIGTERM (or this signal); its exit code (-1 when it had to be killed).
    int Stop(int signal = 15);

  private:
    QTemporaryDir dir_;
    QProcess process_;
    QString device_;
};

}  // namespace zt
