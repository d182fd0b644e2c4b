#include "pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace zt::sim {
namespace {

// SIGINT and SIGTERM arrive as readable bytes on a descriptor that poll() watches, so
// a stop is noticed between two answers and the link is removed on the way out.
int StopSignalFd() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
    ::signal(SIGPIPE, SIG_IGN);
    return ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

QString Errno(const char* what) {
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

int64_t PtyServer::NowUs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1'000'000 + ts.tv_nsec / 1000;
}

PtyServer::PtyServer(BoxLine& line) : line_(line) {}

PtyServer::~PtyServer() {
    if (!linkPath_.isEmpty()) ::unlink(QFile::encodeName(linkPath_).constData());
    if (stopFd_ >= 0) ::close(stopFd_);
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
    if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = Errno("posix_openpt");
        return false;
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = Errno("ptsname");
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ < 0) {
        error_ = Errno("open slave");
        return false;
    }
    // Raw both ways from the start: with echo on, the terminal would hand our answers
    // back to us as if the PC had sent them.
    termios tio{};
    ::tcgetattr(slaveKeeper_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B1200);
    ::tcsetattr(slaveKeeper_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    stopFd_ = StopSignalFd();
    if (stopFd_ < 0) {
        error_ = Errno("signalfd");
        return false;
    }
    return true;
}

bool PtyServer::MakeLink(const QString& linkPath) {
    const QFileInfo info(linkPath);
    if (info.exists() && !info.isSymLink()) {
        error_ = QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath);
        return false;
    }
    const QByteArray path = QFile::encodeName(linkPath);
    if (info.isSymLink()) ::unlink(path.constData());
    if (::symlink(QFile::encodeName(slavePath_).constData(), path.constData()) != 0) {
        error_ = Errno("symlink");
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

bool PtyServer::OpenLog(const QString& path) {
    log_ = std::make_unique<QFile>(path);
    if (!log_->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        error_ = QStringLiteral("%1: %2").arg(path, log_->errorString());
        log_.reset();
        return false;
    }
    return true;
}

void PtyServer::LogLine(const QString& text) {
    if (!log_) return;
    log_->write(QStringLiteral("%1 %2\n").arg(NowUs()).arg(text).toUtf8());
    log_->flush();
}

void PtyServer::LogNewFrames() {
    const auto& log = line_.Log();
    for (; logged_ < log.size(); ++logged_)
        LogLine(log[logged_].Describe());
    // The server runs for days: the line's own log need not grow with it.
    if (logged_ > 4096) {
        line_.ClearLog();
        logged_ = 0;
    }
}

void PtyServer::ReadInput() {
    uint8_t buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return;  // EAGAIN, or nobody on the other side
        line_.Receive(std::span<const uint8_t>(buf, static_cast<size_t>(n)), NowUs());
        LogNewFrames();
    }
}

void PtyServer::WriteDue() {
    unsent_ += line_.TakeOutput(NowUs());
    while (!unsent_.isEmpty()) {
        const ssize_t n =
            ::write(master_, unsent_.constData(), static_cast<size_t>(unsent_.size()));
        if (n <= 0) return;  // the terminal is full; poll tells us when it drains
        burstBytes_ += n;
        unsent_.remove(0, n);
    }
    if (burstBytes_ > 0 && !line_.NextOutputUs()) {
        // The moment the last byte of an answer left, for timing the PC's side.
        LogLine(QStringLiteral("sent %1 bytes, last byte out").arg(burstBytes_));
        burstBytes_ = 0;
    }
}

int PtyServer::Run() {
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
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR) {
            error_ = Errno("poll");
            return 1;
        }
        if ((fds[1].revents & POLLIN) != 0) return 0;
        if ((fds[0].revents & POLLIN) != 0) {
            ReadInput();
        } else if ((fds[0].revents & (POLLHUP | POLLERR)) != 0) {
            // Nobody holds the other side; wait for someone instead of spinning.
            ::usleep(10'000);
        }
    }
}

}  // namespace zt::sim
