#pragma once
// Serves a BoxLine to one peer at a time over a file descriptor: the program under test
// on a pseudo-terminal (PtyServer) or over TCP (TcpServer). Single-threaded: one poll
// loop reads what the PC sends, writes the answers at their moments and stops on SIGINT
// or SIGTERM.

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

#include "box_line.h"

namespace zt::sim {

class LineServer {
  public:
    explicit LineServer(BoxLine& line);
    virtual ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    // Decoded frames, and a line per answer that has left, go to this file.
    [[nodiscard]] bool OpenLog(const QString& path);
    // Runs until SIGINT or SIGTERM; the exit status of the program.
    int Run();
    [[nodiscard]] QString ErrorText() const { return error_; }

    // Monotonic microseconds (CLOCK_MONOTONIC), the time base of the line and the log.
    [[nodiscard]] static int64_t NowUs();

  protected:
    // Blocks SIGINT and SIGTERM and makes them readable on a descriptor; false on error.
    [[nodiscard]] bool WatchStopSignals();
    // Where the PC's bytes come from and the answers go; -1 while nobody is there.
    [[nodiscard]] virtual int PeerFd() const = 0;
    // A second descriptor to watch (a listening socket), or -1.
    [[nodiscard]] virtual int ListenFd() const { return -1; }
    // The listening descriptor is readable.
    virtual void OnListenReady() {}
    // The peer hung up or read gave end of file.
    virtual void OnPeerGone() = 0;
    // A new peer: what the line still had on its way belongs to the old one.
    void ForgetPendingOutput();
    void LogLine(const QString& text);

    BoxLine& line_;
    QString error_;

  private:
    void ReadInput();
    void WriteDue();
    void LogNewFrames();

    int stopFd_ = -1;
    std::unique_ptr<QFile> log_;
    size_t logged_ = 0;
    QByteArray unsent_;       // answer bytes due but not taken by the peer yet
    int64_t burstBytes_ = 0;  // bytes of the answer now leaving
};

// A Unix error as text: "what: reason".
[[nodiscard]] QString ErrnoText(const char* what);

}  // namespace zt::sim
