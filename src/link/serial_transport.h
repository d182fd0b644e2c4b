#pragma once
// The serial port of the machine, through QSerialPort.

#include <QSerialPort>
#include <functional>
#include <memory>

#include "model/settings_store.h"  // DefaultPortDevice
#include "transport.h"

namespace zt {

// Which device a port number opens. The program maps it through the settings store
// (key "COM<n>" of section "Ports"); without a mapping port n is /dev/ttyS<n-1>.
using PortResolver = std::function<QString(int portNo)>;

class SerialTransport final : public Transport {
  public:
    // resolver may be empty: DefaultPortDevice is used then.
    explicit SerialTransport(PortResolver resolver = {});
    // A fixed device, whatever port number is selected (a typed path, a pseudo-terminal).
    static std::unique_ptr<SerialTransport> ForDevice(const QString& devicePath);
    ~SerialTransport() override;

    void SelectPort(int portNo) override;
    [[nodiscard]] bool Open() override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override;
    [[nodiscard]] QString ErrorText() const override { return error_; }
    [[nodiscard]] QString PermissionGroup() const override { return permissionGroup_; }
    [[nodiscard]] QString DeviceName() const override;

    bool Write(std::span<const uint8_t> bytes) override;
    bool WaitForDrained(int ms) override;
    [[nodiscard]] int64_t BytesAvailable() override;
    [[nodiscard]] QByteArray ReadAll() override;
    void ClearInput() override;
    void SetDataArrivedHandler(std::function<void()> handler) override;

  private:
    [[nodiscard]] bool ApplyLineSettings();
    void Fail(const QString& what);
    // A device that went away while open: its descriptor is let go of at once and the
    // same device opened again before the next write.
    void DropLostDevice();
    [[nodiscard]] bool Reconnect();

    PortResolver resolver_;
    QString fixedDevice_;
    int portNo_ = 1;
    QSerialPort port_;
    QString error_;
    QString permissionGroup_;
    std::function<void()> onData_;
    bool lost_ = false;
};

}  // namespace zt
