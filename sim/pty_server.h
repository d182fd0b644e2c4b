#pragma once
// Serves a BoxLine on a pseudo-terminal: the program under test opens the slave side as
// it would open a serial port. Single-threaded: one poll loop reads what the PC sends,
// writes the answers at their moments and stops on SIGINT or SIGTERM.

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

#include "box_line.h"

namespace zt::sim {

class PtyServer {
  public:
    explicit PtyServer(BoxLine& line);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Opens the pseudo-terminal; false with ErrorText() on failure.
    [[nodiscard]] bool Open();
    [[nodiscard]] QString DevicePath() const { return slavePath_; }
    // A symbolic link to the device; an existing symbolic link there is replaced, any
    // other file is left alone (false).
    [[nodiscard]] bool MakeLink(const QString& linkPath);
    // Decoded frames, and a line per answer that has left, go to this file.
    [[nodiscard]] bool OpenLog(const QString& path);
    // Runs until SIGINT or SIGTERM; the exit status of the program.
    int Run();
    [[nodiscard]] QString ErrorText() const { return error_; }

    // Monotonic microseconds (CLOCK_MONOTONIC), the time base of the line and the log.
    [[nodiscard]] static int64_t NowUs();

  private:
    void ReadInput();
    void WriteDue();
    void LogNewFrames();
    void LogLine(const QString& text);

    BoxLine& line_;
    int master_ = -1;
    int stopFd_ = -1;
    int slaveKeeper_ = -1;  // holds the slave open, so the PC may close and reopen it
    QString slavePath_;
    QString linkPath_;
    QString error_;
    std::unique_ptr<QFile> log_;
    size_t logged_ = 0;
    QByteArray unsent_;       // answer bytes due but not taken by the terminal yet
    int64_t burstBytes_ = 0;  // bytes of the answer now leaving
};

}  // namespace zt::sim
