#pragma once
// The port of a port number as the operator mapped it: a device path opens a serial
// port, "tcp://HOST:PORT" a connection to a serial device server. The mapping is looked
// up at every Open, so a changed mapping takes effect at the next search.

#include <memory>

#include "serial_transport.h"  // PortResolver
#include "transport.h"

namespace zt {

class PortTransport final : public Transport {
  public:
    // resolver may be empty: DefaultPortDevice is used then.
    explicit PortTransport(PortResolver resolver = {});
    ~PortTransport() override;

    void SelectPort(int portNo) override { portNo_ = portNo; }
    [[nodiscard]] bool Open() override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override;
    [[nodiscard]] QString ErrorText() const override;
    [[nodiscard]] QString PermissionGroup() const override;
    [[nodiscard]] QString DeviceName() const override;

    bool Write(std::span<const uint8_t> bytes) override;
    bool WaitForDrained(int ms) override;
    [[nodiscard]] int64_t BytesAvailable() override;
    [[nodiscard]] QByteArray ReadAll() override;
    void ClearInput() override;
    void SetDataArrivedHandler(std::function<void()> handler) override;
    [[nodiscard]] QString TakeInterruption() override;

  private:
    PortResolver resolver_;
    int portNo_ = 1;
    std::unique_ptr<Transport> inner_;
    QString innerDevice_;  // what inner_ was made for
    QString error_;
    std::function<void()> onData_;
};

// The transport for one named device: TCP for "tcp://HOST:PORT", else a serial port.
[[nodiscard]] std::unique_ptr<Transport> TransportForDevice(const QString& device);

}  // namespace zt
