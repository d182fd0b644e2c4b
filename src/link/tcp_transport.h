#pragma once
// A serial device server (or ser2net) in raw TCP mode: the line's bytes go over one TCP
// connection unchanged, both ways. The server keeps the line settings; the program only
// frames and waits as it does on a serial port.

#include <QTcpSocket>
#include <functional>
#include <optional>
#include <utility>

#include "transport.h"

namespace zt {

// Whether a port mapping names a TCP device server ("tcp://HOST:PORT") rather than a
// device path.
[[nodiscard]] bool IsTcpAddress(const QString& name);

struct TcpEndpoint {
    QString host;
    quint16 port = 0;
};
// HOST and PORT of "tcp://HOST:PORT" ([v6] addresses in brackets); nothing when the text
// is no such address or names no port.
[[nodiscard]] std::optional<TcpEndpoint> ParseTcpAddress(const QString& name);

class TcpTransport final : public Transport {
  public:
    // How long Open waits for the server to accept.
    static constexpr int kConnectTimeoutMs = 3000;
    // Reconnecting inside a pass: a server that is back accepts at once, and one that is
    // not must not hold up every box of the pass for long.
    static constexpr int kReconnectTimeoutMs = 1000;

    explicit TcpTransport(QString address, int connectTimeoutMs = kConnectTimeoutMs);
    ~TcpTransport() override;

    // The address names the server whatever number is selected.
    void SelectPort(int) override {}
    [[nodiscard]] bool Open() override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override;
    [[nodiscard]] QString ErrorText() const override { return error_; }
    [[nodiscard]] QString DeviceName() const override { return address_; }

    bool Write(std::span<const uint8_t> bytes) override;
    bool WaitForDrained(int ms) override;
    [[nodiscard]] int64_t BytesAvailable() override;
    [[nodiscard]] QByteArray ReadAll() override;
    void ClearInput() override;
    void SetDataArrivedHandler(std::function<void()> handler) override;
    [[nodiscard]] QString TakeInterruption() override { return std::exchange(interruption_, {}); }

  private:
    [[nodiscard]] bool Connect(int timeoutMs);
    void DropLostConnection();

    QString address_;
    int connectTimeoutMs_;
    QTcpSocket socket_;
    QString error_;
    QString interruption_;
    std::function<void()> onData_;
    // Opened by the operator and not closed since: a connection the server dropped is
    // made again before the next write.
    bool wanted_ = false;
    bool lost_ = false;
};

}  // namespace zt
