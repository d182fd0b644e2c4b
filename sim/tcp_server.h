#pragma once
// Serves a BoxLine on a TCP port, as a serial device server in raw mode serves its line:
// one connection at a time (a newer one takes the line over), the same bytes both ways,
// and the answers paced at the line speed because the line behind a device server is a
// real one.

#include "line_server.h"

namespace zt::sim {

class TcpServer final : public LineServer {
  public:
    explicit TcpServer(BoxLine& line);
    ~TcpServer() override;

    // Listens on host (an IPv4 address) and port; port 0 takes a free one. False with
    // ErrorText() on failure.
    [[nodiscard]] bool Listen(const QString& host, uint16_t port);
    // "tcp://HOST:PORT", the port mapping that reaches this server.
    [[nodiscard]] QString Address() const;

  private:
    [[nodiscard]] int PeerFd() const override { return client_; }
    [[nodiscard]] int ListenFd() const override { return listen_; }
    void OnListenReady() override;
    void OnPeerGone() override;

    int listen_ = -1;
    int client_ = -1;
    QString host_;
    uint16_t port_ = 0;
};

}  // namespace zt::sim
