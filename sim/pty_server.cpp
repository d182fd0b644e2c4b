#include "pty_server.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFileInfo>

namespace zt::sim {

PtyServer::PtyServer(BoxLine& line) : LineServer(line) {}

PtyServer::~PtyServer() {
    if (!linkPath_.isEmpty()) ::unlink(QFile::encodeName(linkPath_).constData());
    if (slaveKeeper_ >= 0) ::close(slaveKeeper_);
    if (master_ >= 0) ::close(master_);
}

bool PtyServer::Open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = ErrnoText("posix_openpt");
        return false;
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
        error_ = ErrnoText("ptsname");
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slaveKeeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveKeeper_ < 0) {
        error_ = ErrnoText("open slave");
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
    return WatchStopSignals();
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
        error_ = ErrnoText("symlink");
        return false;
    }
    linkPath_ = linkPath;
    return true;
}

void PtyServer::OnPeerGone() {
    // Nobody holds the other side; wait for someone instead of spinning.
    ::usleep(10'000);
}

}  // namespace zt::sim
