#pragma once
// The only thing in the program that touches a device. SerialTransport drives a serial
// port through QSerialPort; SimulatedTransport (sim/) puts the simulated box line behind
// the same seam. Nothing above link/ knows which one it has.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

namespace zt {

class Transport {
  public:
    virtual ~Transport() = default;

    // Chooses the port by its number (1 = COM1); takes effect at the next Open.
    virtual void SelectPort(int portNo) = 0;
    // Opens with the fixed line settings (1200 bit/s, 8 data bits, no parity, 1 stop
    // bit, no flow control, raw bytes) and discards waiting input. Opening an open port
    // only reapplies the settings. False when the device is missing, busy or not a
    // serial line; ErrorText() then says why.
    [[nodiscard]] virtual bool Open() = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    [[nodiscard]] virtual QString ErrorText() const = 0;
    // After a failed Open: the group whose members may open the device, when the user was
    // refused for want of that right (not because the port is busy or missing); empty
    // otherwise.
    [[nodiscard]] virtual QString PermissionGroup() const { return {}; }
    // The device the selected port number stands for, for messages.
    [[nodiscard]] virtual QString DeviceName() const = 0;

    // Hands bytes to the line; false when the port is closed or the write failed.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    // Blocks, without processing events, until the written bytes have left the port or
    // ms milliseconds have passed; false on time-out.
    virtual bool WaitForDrained(int ms) = 0;

    // Bytes received and not read yet.
    [[nodiscard]] virtual int64_t BytesAvailable() = 0;
    // Takes every waiting byte.
    [[nodiscard]] virtual QByteArray ReadAll() = 0;
    // Throws away every waiting byte, including those the device driver still holds.
    virtual void ClearInput() = 0;

    // Why the line was cut since the last call (a connection the server dropped and that
    // was made again), or empty; clears it. Frames written before the cut may never have
    // reached the boxes, though every write since succeeded.
    [[nodiscard]] virtual QString TakeInterruption() { return {}; }

    // Called whenever bytes arrive (only while events are processed): the link wakes its
    // wait with it.
    virtual void SetDataArrivedHandler(std::function<void()> handler) = 0;
};

}  // namespace zt
