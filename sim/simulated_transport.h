#pragma once
// The simulated box line behind the Transport seam, for in-process tests. With a
// VirtualClock the reply bytes arrive at the virtual moment they would on a real line
// (pacing on) or at once (pacing off), and a wait ends as soon as they are there.

#include <QString>

#include "box_line.h"
#include "link/clock.h"
#include "link/transport.h"

namespace zt {

class SimulatedTransport final : public Transport {
  public:
    SimulatedTransport(sim::BoxLine& line, Clock& clock);

    // Test controls: make Open fail (a missing or busy port) with this reason.
    void SetOpenFails(bool fails, const QString& reason = QStringLiteral("device busy"));
    [[nodiscard]] int SelectedPort() const { return portNo_; }
    [[nodiscard]] int OpenCount() const { return openCount_; }
    // Every byte the PC wrote, in order.
    [[nodiscard]] const QByteArray& Written() const { return written_; }
    // Forgets them, for runs too long to keep every byte.
    void ClearWritten() { written_.clear(); }
    [[nodiscard]] int BytesAvailableCalls() const { return availableCalls_; }

    void SelectPort(int portNo) override { portNo_ = portNo; }
    [[nodiscard]] bool Open() override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override { return open_; }
    [[nodiscard]] QString ErrorText() const override { return error_; }
    [[nodiscard]] QString DeviceName() const override;

    bool Write(std::span<const uint8_t> bytes) override;
    bool WaitForDrained(int ms) override;
    [[nodiscard]] int64_t BytesAvailable() override;
    [[nodiscard]] QByteArray ReadAll() override;
    void ClearInput() override;
    void SetDataArrivedHandler(std::function<void()> handler) override {
        onData_ = std::move(handler);
    }

  private:
    [[nodiscard]] int64_t NowUs() const { return clock_.MonotonicMs() * 1000; }
    void Collect();
    void ScheduleWakes();

    sim::BoxLine& line_;
    Clock& clock_;
    QByteArray input_;
    QByteArray written_;
    QString error_;
    QString failReason_;
    bool failOpen_ = false;
    bool open_ = false;
    int portNo_ = 1;
    int openCount_ = 0;
    int availableCalls_ = 0;
    std::function<void()> onData_;
};

}  // namespace zt
