/*
 * Builds the pick list of serial ports: Devices filters Qt's ports by path and pairs each with its
 * by-id link, and Label renders one record as text.
 */
#include "serial_devices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace zt {
namespace {

bool IsLineDevice(const QString& path) {
    for (const char* prefix : {"/dev/ttyUSB", "/dev/ttyACM", "/dev/ttyS"})
        if (path.startsWith(QLatin1String(prefix))) return true;
    return false;
}

}  // namespace

QString SerialDeviceInfo::Label() const {
    QStringList about;
    // Empty parts are skipped and an exact repeat appears once: maker and description both "FTDI"
    // give a single "FTDI".
    for (const QString& part : {maker, description})
        if (!part.isEmpty() && !about.contains(part)) about << part;
    if (!serialNumber.isEmpty()) about << QStringLiteral("S/N ") + serialNumber;
    QString label = path;
    if (!about.isEmpty()) label += QStringLiteral("  (") + about.join(QStringLiteral(", ")) + u')';
    if (!byIdPath.isEmpty()) label += QStringLiteral("  ") + byIdPath;
    return label;
}

QString ByIdName(const QString& folder, const QString& devicePath) {
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    // A dangling link also resolves to an empty path, so without this return a vanished device
    // would match one.
    if (target.isEmpty()) return {};
    const QFileInfoList links =
        QDir(folder).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Both sides are compared fully resolved; among several links to one device, the first by name
    // wins.
    for (const QFileInfo& link : links)
        if (link.isSymLink() && link.canonicalFilePath() == target) return link.absoluteFilePath();
    return {};
}

QList<SerialDeviceInfo> SystemSerialDevices::Devices() const {
    QList<SerialDeviceInfo> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        const QString path = port.systemLocation();
        if (!IsLineDevice(path)) continue;
        // Positional, all strings: reordering SerialDeviceInfo's fields would still compile but
        // mix them up.
        devices.append({path, ByIdName(byIdFolder_, path), port.manufacturer(), port.serialNumber(),
                        port.description()});
    }
    return devices;
}

}  // namespace zt
