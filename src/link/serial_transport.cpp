#include "serial_transport.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cerrno>
#include <vector>

namespace zt {
namespace {

// QSerialPort reports a port held by another program (its lock file, EBUSY) and a device
// the user may not open (EACCES) as the same PermissionError; only the second one is
// mended by the user, so ask the file system with the ids the open used.
bool AccessDenied(const QByteArray& path) {
    return ::faccessat(AT_FDCWD, path.constData(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// The device's own group when membership would let the user in (dialout for /dev/ttyS*
// and /dev/ttyUSB* on Debian); dialout, the serial-line group, when it names no such one.
QString GrantingGroup(const QByteArray& path) {
    const QString fallback = QStringLiteral("dialout");
    struct stat st {};
    constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
    if (::stat(path.constData(), &st) != 0 || st.st_gid == 0 ||
        (st.st_mode & kGroupReadWrite) != kGroupReadWrite)
        return fallback;
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr)
        return fallback;
    return QString::fromLocal8Bit(found->gr_name);
}

}  // namespace

SerialTransport::SerialTransport(PortResolver resolver) : resolver_(std::move(resolver)) {
    QObject::connect(&port_, &QSerialPort::readyRead, &port_, [this] {
        if (onData_) onData_();
    });
    // A pulled USB adapter or a line server that quit leaves a hung-up terminal that
    // polls readable forever with nothing to read: the waits would spin the processor
    // until the port is closed. It is closed from the event loop, not from inside the
    // port's own notification.
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError e) {
                         if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError) return;
                         if (!port_.isOpen() || lost_) return;
                         lost_ = true;
                         QTimer::singleShot(0, &port_, [this] { DropLostDevice(); });
                     });
}

void SerialTransport::DropLostDevice() {
    if (lost_ && port_.isOpen()) port_.close();
}

// When the device is back (the adapter plugged in again), the exchanges go on by
// themselves; until then every write fails and the operations report the boxes as not
// answering, as they would with the line cut.
bool SerialTransport::Reconnect() {
    DropLostDevice();
    port_.setPortName(DeviceName());
    if (!port_.open(QIODevice::ReadWrite)) return false;
    if (!ApplyLineSettings()) {
        port_.close();
        return false;
    }
    lost_ = false;
    ClearInput();
    return true;
}

std::unique_ptr<SerialTransport> SerialTransport::ForDevice(const QString& devicePath) {
    auto t = std::make_unique<SerialTransport>();
    t->fixedDevice_ = devicePath;
    return t;
}

SerialTransport::~SerialTransport() {
    Close();
}

void SerialTransport::SelectPort(int portNo) {
    portNo_ = portNo;
}

QString SerialTransport::DeviceName() const {
    if (!fixedDevice_.isEmpty()) return fixedDevice_;
    const QString mapped = resolver_ ? resolver_(portNo_) : QString();
    return mapped.isEmpty() ? DefaultPortDevice(portNo_) : mapped;
}

void SerialTransport::Fail(const QString& what) {
    error_ = what;
}

bool SerialTransport::ApplyLineSettings() {
    return port_.setBaudRate(QSerialPort::Baud1200) && port_.setDataBits(QSerialPort::Data8) &&
           port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
           port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialTransport::Open() {
    error_.clear();
    permissionGroup_.clear();
    if (lost_) DropLostDevice();
    lost_ = false;
    const QString device = DeviceName();
    if (device.isEmpty()) {
        Fail(QStringLiteral("no device for port %1").arg(portNo_));
        return false;
    }
    // Another port number was chosen since the port was opened.
    if (port_.isOpen() && port_.portName() != device) port_.close();
    if (!port_.isOpen()) {
        port_.setPortName(device);
        if (!port_.open(QIODevice::ReadWrite)) {
            Fail(QStringLiteral("%1: %2").arg(device, port_.errorString()));
            const QByteArray path = QFile::encodeName(device);
            if (AccessDenied(path)) permissionGroup_ = GrantingGroup(path);
            return false;
        }
    }
    if (!ApplyLineSettings()) {
        Fail(QStringLiteral("%1: %2").arg(device, port_.errorString()));
        port_.close();
        return false;
    }
    ClearInput();
    return true;
}

void SerialTransport::Close() {
    lost_ = false;
    if (port_.isOpen()) port_.close();
}

bool SerialTransport::IsOpen() const {
    return port_.isOpen();
}

bool SerialTransport::Write(std::span<const uint8_t> bytes) {
    if (lost_ && !Reconnect()) return false;
    if (!port_.isOpen()) return false;
    const auto n = static_cast<qint64>(bytes.size());
    return port_.write(reinterpret_cast<const char*>(bytes.data()), n) == n;
}

bool SerialTransport::WaitForDrained(int ms) {
    if (!port_.isOpen()) return false;
    QElapsedTimer timer;
    timer.start();
    while (port_.bytesToWrite() > 0) {
        const auto left = static_cast<int>(ms - timer.elapsed());
        if (left <= 0 || !port_.waitForBytesWritten(left)) return false;
    }
    // Qt's buffer is empty once the driver has the bytes; the line is free only when the
    // driver has sent them, which at 1200 bit/s is about a second for a download frame.
    return ::tcdrain(port_.handle()) == 0;
}

int64_t SerialTransport::BytesAvailable() {
    return port_.isOpen() ? port_.bytesAvailable() : 0;
}

QByteArray SerialTransport::ReadAll() {
    return port_.isOpen() ? port_.readAll() : QByteArray();
}

void SerialTransport::ClearInput() {
    if (!port_.isOpen()) return;
    port_.readAll();
    // Also what the driver holds and Qt has not fetched yet.
    port_.clear(QSerialPort::Input);
}

void SerialTransport::SetDataArrivedHandler(std::function<void()> handler) {
    onData_ = std::move(handler);
}

}  // namespace zt
