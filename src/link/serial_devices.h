#pragma once
// The serial devices of this machine, for the port dialog: the operator maps a port
// number to an adapter by picking it rather than by typing its path. A USB adapter's
// /dev/ttyUSB<n> changes with the order of plugging; its /dev/serial/by-id/ name does
// not, so that one is the one stored.

#include <QList>
#include <QString>

namespace zt {

struct SerialDeviceInfo {
    QString path;          // /dev/ttyUSB0
    QString byIdPath;      // /dev/serial/by-id/usb-FTDI_..._A10K2Q3E-if00-port0, or empty
    QString maker;         // manufacturer, where the device says
    QString serialNumber;  // where the device says
    QString description;   // the driver's description of the product

    // What the port mapping keeps: the by-id name when there is one.
    [[nodiscard]] QString StoredPath() const { return byIdPath.isEmpty() ? path : byIdPath; }
    // One line for a list: the device, then what is known of it.
    [[nodiscard]] QString Label() const;
};

class SerialDeviceSource {
  public:
    virtual ~SerialDeviceSource() = default;
    [[nodiscard]] virtual QList<SerialDeviceInfo> Devices() const = 0;
};

// QSerialPortInfo's /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS* devices, with the by-id
// name that points at each (from byIdFolder).
class SystemSerialDevices final : public SerialDeviceSource {
  public:
    explicit SystemSerialDevices(QString byIdFolder = QStringLiteral("/dev/serial/by-id"))
        : byIdFolder_(std::move(byIdFolder)) {}
    [[nodiscard]] QList<SerialDeviceInfo> Devices() const override;

  private:
    QString byIdFolder_;
};

// The by-id name in folder that resolves to devicePath; empty when none does.
[[nodiscard]] QString ByIdName(const QString& folder, const QString& devicePath);

}  // namespace zt
