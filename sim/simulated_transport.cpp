/*
 * Moves bytes between the PC side and the simulated line on the clock's time. Nothing arrives by
 * itself: Collect fetches the output due by now, and writing, polling, reading and clearing go
 * through it. Writing and polling then ask the clock to wake at the next output.
 */
#include "simulated_transport.h"

#include <algorithm>

namespace zt {

SimulatedTransport::SimulatedTransport(sim::BoxLine& line, Clock& clock)
    : line_(line), clock_(clock) {}

void SimulatedTransport::SetOpenFails(bool fails, const QString& reason) {
    failOpen_ = fails;
    failReason_ = reason;
}

QString SimulatedTransport::DeviceName() const {
    return QStringLiteral("simulated line (COM%1)").arg(portNo_);
}

bool SimulatedTransport::Open() {
    ++openCount_;
    error_.clear();
    if (failOpen_) {
        error_ = failReason_;
        open_ = false;
        return false;
    }
    open_ = true;
    ClearInput();
    return true;
}

void SimulatedTransport::Close() {
    open_ = false;
    input_.clear();
}

void SimulatedTransport::Collect() {
    const QByteArray got = line_.TakeOutput(NowUs());
    // Bytes arriving at a closed port are lost.
    if (!open_ || got.isEmpty()) return;
    input_ += got;
    if (onData_) onData_();
}

void SimulatedTransport::ScheduleWakes() {
    // Rounded up because time here moves in whole milliseconds: output due at 1001 us wakes at 2
    // ms, as 1 ms would be too early.
    if (const auto next = line_.NextOutputUs()) clock_.WakeAt((*next + 999) / 1000);
}

bool SimulatedTransport::Write(std::span<const uint8_t> bytes) {
    if (!open_) return false;
    Collect();
    written_.append(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
    line_.Receive(bytes, NowUs());
    ScheduleWakes();
    return true;
}

bool SimulatedTransport::WaitForDrained(int ms) {
    if (!open_) return false;
    const int64_t leftUs = line_.SendDoneUs() - NowUs();
    if (leftUs <= 0) return true;
    const auto leftMs = static_cast<int>((leftUs + 999) / 1000);
    // With 2500 us left, ms = 5 pauses 3 and succeeds; ms = 2 pauses 2 and returns false.
    clock_.Pause(std::min(leftMs, ms));
    return leftMs <= ms;
}

int64_t SimulatedTransport::BytesAvailable() {
    ++availableCalls_;
    Collect();
    ScheduleWakes();
    return open_ ? input_.size() : 0;
}

QByteArray SimulatedTransport::ReadAll() {
    Collect();
    return std::exchange(input_, {});
}

void SimulatedTransport::ClearInput() {
    // Fetched first, or bytes already due would turn up at the next Collect.
    Collect();
    input_.clear();
}

}  // namespace zt
