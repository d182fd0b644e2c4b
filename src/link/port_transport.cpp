/*
 * Passes each transport call on to an inner transport that suits the device behind the selected
 * port number. Open looks the device up and makes a new inner transport when the name has changed,
 * otherwise it reopens the one it has. Until a device has been found there is no inner transport,
 * and the calls answer false, zero or empty.
 */
#include "port_transport.h"

#include "tcp_transport.h"

namespace zt {

std::unique_ptr<Transport> TransportForDevice(const QString& device) {
    if (IsTcpAddress(device)) return std::make_unique<TcpTransport>(device.trimmed());
    return SerialTransport::ForDevice(device);
}

PortTransport::PortTransport(PortResolver resolver) : resolver_(std::move(resolver)) {}

PortTransport::~PortTransport() = default;

QString PortTransport::DeviceName() const {
    const QString mapped = resolver_ ? resolver_(portNo_) : QString();
    // An empty answer from the resolver means the port isn't mapped and gets its default device.
    return mapped.isEmpty() ? DefaultPortDevice(portNo_) : mapped;
}

bool PortTransport::Open() {
    error_.clear();
    const QString device = DeviceName();
    if (device.isEmpty()) {
        error_ = QStringLiteral("no device for port %1").arg(portNo_);
        return false;
    }
    if (!inner_ || device != innerDevice_) {
        // Destroyed before its successor is made; a plain assignment would keep both alive for a
        // moment.
        inner_.reset();
        inner_ = TransportForDevice(device);
        // Handed over before opening, so a new inner transport never runs without the handler set
        // earlier.
        inner_->SetDataArrivedHandler(onData_);
        innerDevice_ = device;
    }
    return inner_->Open();
}

void PortTransport::Close() {
    if (inner_) inner_->Close();
}

bool PortTransport::IsOpen() const {
    return inner_ && inner_->IsOpen();
}

QString PortTransport::ErrorText() const {
    // An error of our own comes first; Open clears it, after which the inner transport's text
    // shows again.
    return inner_ && error_.isEmpty() ? inner_->ErrorText() : error_;
}

QString PortTransport::PermissionGroup() const {
    return inner_ ? inner_->PermissionGroup() : QString();
}

bool PortTransport::Write(std::span<const uint8_t> bytes) {
    return inner_ && inner_->Write(bytes);
}

bool PortTransport::WaitForDrained(int ms) {
    return inner_ && inner_->WaitForDrained(ms);
}

int64_t PortTransport::BytesAvailable() {
    return inner_ ? inner_->BytesAvailable() : 0;
}

QByteArray PortTransport::ReadAll() {
    return inner_ ? inner_->ReadAll() : QByteArray();
}

void PortTransport::ClearInput() {
    if (inner_) inner_->ClearInput();
}

QString PortTransport::TakeInterruption() {
    return inner_ ? inner_->TakeInterruption() : QString();
}

void PortTransport::SetDataArrivedHandler(std::function<void()> handler) {
    // Kept here as well, for the inner transports that a later Open makes.
    onData_ = std::move(handler);
    if (inner_) inner_->SetDataArrivedHandler(onData_);
}

}  // namespace zt
