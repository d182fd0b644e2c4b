#include "tcp_transport.h"

#include <QNetworkProxy>
#include <QTimer>
#include <QUrl>

namespace zt {

bool IsTcpAddress(const QString& name) {
    return name.trimmed().startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive);
}

std::optional<TcpEndpoint> ParseTcpAddress(const QString& name) {
    if (!IsTcpAddress(name)) return std::nullopt;
    const QUrl url(name.trimmed(), QUrl::StrictMode);
    const int port = url.port();
    if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535 ||
        !url.path().isEmpty() || url.hasQuery() || !url.userInfo().isEmpty())
        return std::nullopt;
    return TcpEndpoint{url.host(), static_cast<quint16>(port)};
}

TcpTransport::TcpTransport(QString address, int connectTimeoutMs)
    : address_(std::move(address)), connectTimeoutMs_(connectTimeoutMs) {
    QObject::connect(&socket_, &QTcpSocket::readyRead, &socket_, [this] {
        if (onData_) onData_();
    });
    // The server went away (quit, restarted, the network dropped us): like a pulled USB
    // adapter, the exchanges find no line until the connection is made again, and the
    // wait for a reply is woken at once rather than at its time-out.
    QObject::connect(&socket_, &QTcpSocket::disconnected, &socket_, [this] {
        if (!wanted_ || lost_) return;
        lost_ = true;
        error_ = QStringLiteral("%1: %2").arg(address_, socket_.errorString());
        interruption_ = socket_.errorString();
        QTimer::singleShot(0, &socket_, [this] { DropLostConnection(); });
        if (onData_) onData_();
    });
}

TcpTransport::~TcpTransport() {
    Close();
}

void TcpTransport::DropLostConnection() {
    if (lost_ && socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
}

bool TcpTransport::Connect(int timeoutMs) {
    const std::optional<TcpEndpoint> at = ParseTcpAddress(address_);
    if (!at) {
        error_ = QStringLiteral("%1: not a tcp://HOST:PORT address").arg(address_);
        return false;
    }
    socket_.abort();
    // Only the host and port the operator's mapping names; no proxy in between.
    socket_.setProxy(QNetworkProxy::NoProxy);
    socket_.connectToHost(at->host, at->port);
    if (!socket_.waitForConnected(timeoutMs)) {
        error_ = QStringLiteral("%1: %2").arg(address_, socket_.errorString());
        socket_.abort();
        return false;
    }
    // A frame is six bytes: it must leave at once, not wait for more to fill a segment.
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    lost_ = false;
    return true;
}

bool TcpTransport::Open() {
    error_.clear();
    if (socket_.state() == QAbstractSocket::ConnectedState && !lost_) {
        ClearInput();
        wanted_ = true;
        return true;
    }
    wanted_ = Connect(connectTimeoutMs_);
    return wanted_;
}

void TcpTransport::Close() {
    wanted_ = false;
    lost_ = false;
    socket_.abort();
}

bool TcpTransport::IsOpen() const {
    return socket_.state() == QAbstractSocket::ConnectedState && !lost_;
}

bool TcpTransport::Write(std::span<const uint8_t> bytes) {
    if (!wanted_) return false;
    if (lost_ || socket_.state() != QAbstractSocket::ConnectedState) {
        DropLostConnection();
        // What the server held for the old connection is gone with it; the reply to this
        // frame is the first thing the new one carries.
        if (!Connect(kReconnectTimeoutMs)) return false;
    }
    const auto n = static_cast<qint64>(bytes.size());
    return socket_.write(reinterpret_cast<const char*>(bytes.data()), n) == n;
}

bool TcpTransport::WaitForDrained(int ms) {
    if (!IsOpen()) return false;
    // The server paces the bytes onto its line; ours are gone once the kernel has them.
    while (socket_.bytesToWrite() > 0)
        if (!socket_.waitForBytesWritten(ms)) return false;
    return true;
}

int64_t TcpTransport::BytesAvailable() {
    return socket_.bytesAvailable();
}

QByteArray TcpTransport::ReadAll() {
    return socket_.readAll();
}

void TcpTransport::ClearInput() {
    (void)socket_.readAll();
}

void TcpTransport::SetDataArrivedHandler(std::function<void()> handler) {
    onData_ = std::move(handler);
}

}  // namespace zt
