#include "tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zt::sim {

TcpServer::TcpServer(BoxLine& line) : LineServer(line) {}

TcpServer::~TcpServer() {
    if (client_ >= 0) ::close(client_);
    if (listen_ >= 0) ::close(listen_);
}

bool TcpServer::Listen(const QString& host, uint16_t port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &at.sin_addr) != 1) {
        error_ = QStringLiteral("%1: not an IPv4 address").arg(host);
        return false;
    }
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    // A server started again at once must get its port back, as a device server that was
    // switched off and on does.
    if (listen_ < 0 || ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(listen_, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 ||
        ::listen(listen_, 4) != 0) {
        error_ = ErrnoText("listen");
        return false;
    }
    socklen_t len = sizeof at;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&at), &len);
    host_ = host;
    port_ = ntohs(at.sin_port);
    return WatchStopSignals();
}

QString TcpServer::Address() const {
    return QStringLiteral("tcp://%1:%2").arg(host_).arg(port_);
}

void TcpServer::OnListenReady() {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // The newest connection takes the line over: a PC that lost its connection without
    // noticing must not keep its successor off the line.
    if (client_ >= 0) ::close(client_);
    client_ = fd;
    const int on = 1;
    ::setsockopt(client_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ForgetPendingOutput();
    LogLine(QStringLiteral("connected"));
}

void TcpServer::OnPeerGone() {
    if (client_ < 0) return;
    ::close(client_);
    client_ = -1;
    LogLine(QStringLiteral("disconnected"));
}

}  // namespace zt::sim
