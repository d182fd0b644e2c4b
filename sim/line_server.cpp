#include "line_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

namespace zt::sim {

QString ErrnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

int64_t LineServer::NowUs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

LineServer::LineServer(BoxLine& line) : line_(line) {}

LineServer::~LineServer() {
    if (stopFd_ >= 0) ::close(stopFd_);
}

// SIGINT and SIGTERM arrive as readable bytes on a descriptor that poll() watches, so
// a stop is noticed between two answers and the server cleans up on the way out.
bool LineServer::WatchStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return false;
    ::signal(SIGPIPE, SIG_IGN);
    stopFd_ = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (stopFd_ < 0) error_ = ErrnoText("signalfd");
    return stopFd_ >= 0;
}

bool LineServer::OpenLog(const QString& path) {
    log_ = std::make_unique<QFile>(path);
    if (!log_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        error_ = QStringLiteral("%1: %2").arg(path, log_->errorString());
        log_.reset();
        return false;
    }
    return true;
}

void LineServer::LogLine(const QString& text) {
    if (!log_) return;
    log_->write(QStringLiteral("%1 %2\n").arg(NowUs()).arg(text).toUtf8());
    log_->flush();
}

void LineServer::LogNewFrames() {
    const auto& log = line_.Log();
    for (; logged_ < log.size(); ++logged_)
        LogLine(log[logged_].Describe());
    // The server runs for days: the line's own log need not grow with it.
    if (logged_ > 4096) {
        line_.ClearLog();
        logged_ = 0;
    }
}

void LineServer::ForgetPendingOutput() {
    (void)line_.TakeOutput(std::numeric_limits<int64_t>::max());
    unsent_.clear();
    burstBytes_ = 0;
}

void LineServer::ReadInput() {
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(PeerFd(), buf, sizeof buf);
        if (n == 0) OnPeerGone();  // end of file: a socket's peer closed
        if (n <= 0) return;        // EAGAIN, or nobody on the other side
        line_.Receive(std::span<const uint8_t>(buf, static_cast<size_t>(n)), NowUs());
        LogNewFrames();
    }
}

void LineServer::WriteDue() {
    unsent_ += line_.TakeOutput(NowUs());
    // Answers with nobody to hear them are lost, as on a line without a PC.
    if (PeerFd() < 0) unsent_.clear();
    while (!unsent_.isEmpty()) {
        const ssize_t n =
            ::write(PeerFd(), unsent_.constData(), static_cast<size_t>(unsent_.size()));
        if (n <= 0) return;  // the peer is full; poll tells us when it drains
        burstBytes_ += n;
        unsent_.remove(0, n);
    }
    if (burstBytes_ > 0 && !line_.NextOutputUs()) {
        // The moment the last byte of an answer left, for timing the PC's side.
        LogLine(QStringLiteral("sent %1 bytes, last byte out").arg(burstBytes_));
        burstBytes_ = 0;
    }
}

int LineServer::Run() {
    for (;;) {
        WriteDue();
        LogNewFrames();
        timespec wait{};
        timespec* timeout = nullptr;
        if (!unsent_.isEmpty()) {
            wait.tv_nsec = 1'000'000;
            timeout = &wait;
        } else if (const auto next = line_.NextOutputUs()) {
            const int64_t us = std::max<int64_t>(*next - NowUs(), 0);
            wait.tv_sec = static_cast<time_t>(us / 1'000'000);
            wait.tv_nsec = static_cast<long>(us % 1'000'000) * 1000;
            timeout = &wait;
        }
        // poll() passes over the negative descriptors: no peer, no listening socket.
        pollfd fds[3] = {{stopFd_, POLLIN, 0}, {PeerFd(), POLLIN, 0}, {ListenFd(), POLLIN, 0}};
        if (::ppoll(fds, 3, timeout, nullptr) < 0 && errno != EINTR) {
            error_ = ErrnoText("poll");
            return 1;
        }
        if ((fds[0].revents & POLLIN) != 0) return 0;
        if ((fds[2].revents & POLLIN) != 0) OnListenReady();
        if ((fds[1].revents & POLLIN) != 0)
            ReadInput();
        else if ((fds[1].revents & (POLLHUP | POLLERR)) != 0)
            OnPeerGone();
    }
}

}  // namespace zt::sim
