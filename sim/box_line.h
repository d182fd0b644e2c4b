#pragma once
// The simulated box line: up to sixteen boxes behind one wire. It is fed the bytes the PC
// sends, with the moment they were sent, and produces the bytes the boxes answer, each
// with the moment it arrives at the PC. It keeps no clock of its own, so the same line
// runs under a virtual clock in-process (SimulatedTransport) and under the real clock on
// a pseudo-terminal (zt4610-boxsim). Times are microseconds on the caller's clock.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "sim_box.h"

namespace zt::sim {

// 10 bits per byte at 1200 bit/s.
inline constexpr int64_t kByteTimeUs = 8333;

// One thing the line received, decoded.
struct FrameRecord {
    enum class Kind {
        Remote,     // 0x20: remote work
        Local,      // 0x0C: local work
        Command,    // a six-byte frame to one box
        Broadcast,  // a six-byte frame to all boxes
        Download,   // a 125-byte balance download frame
        Foreign,    // bytes that start no frame
        Broken,     // a frame cut short or without its end byte, or a bad check byte
    };
    int64_t atUs = 0;  // when its last byte arrived
    Kind kind = Kind::Foreign;
    int box = -1;  // 0..15; -1 for broadcasts and bytes without an address
    int code = 0;
    int p1 = 0, p2 = 0, p3 = 0;
    QByteArray bytes;
    bool answered = false;

    // One line of text, e.g. "box 3 read 1..10 (3) answered".
    [[nodiscard]] QString Describe() const;
};

class BoxLine {
  public:
    BoxLine();

    // Box jh (0..15). Every box starts silent (absent); out-of-range jh is clamped.
    [[nodiscard]] SimBox& Box(int jh);
    [[nodiscard]] const SimBox& Box(int jh) const;
    // Convenience: sets the box's state and returns it.
    SimBox& AddBox(int jh, BoxState state = BoxState::Balanced);

    // Line settings.
    // Paces both directions at the line speed (kByteTimeUs per byte), as a real line
    // does; on by default, so that replies arrive in pieces. Off: replies arrive at once.
    void SetPacing(bool on) { paced_ = on; }
    [[nodiscard]] bool Paced() const { return paced_; }
    // How long a box thinks before its reply starts.
    void SetLatencyUs(int64_t us) { latencyUs_ = us; }
    // Replaces each answer byte by a random one with this probability.
    void SetNoise(double rate, uint32_t seed);
    // Boxes answer only after the remote-work byte (off: they answer at once).
    void SetRequireRemote(bool on) { requireRemote_ = on; }
    // A box echoes an accepted download frame (on by default).
    void SetEchoDownload(bool on) { echoDownload_ = on; }
    // Digit bytes as ASCII '0'..'9' (default) or as the bare values 0..9.
    void SetAsciiDigits(bool on) { asciiDigits_ = on; }
    // Bytes on the line that nobody asked for, arriving from atUs on.
    void Inject(const QByteArray& bytes, int64_t atUs);

    // The wire.
    // Bytes the PC sends; the first leaves at nowUs (paced: one byte time apart).
    void Receive(std::span<const uint8_t> bytes, int64_t nowUs);
    // Answer bytes that have arrived at the PC by nowUs, in order.
    [[nodiscard]] QByteArray TakeOutput(int64_t nowUs);
    // When the next answer byte still on its way arrives; none when nothing is pending.
    [[nodiscard]] std::optional<int64_t> NextOutputUs() const;
    // When the last byte of everything now pending arrives.
    [[nodiscard]] std::optional<int64_t> LastOutputUs() const;
    // When the wire is free again for the PC's own bytes (paced sending).
    [[nodiscard]] int64_t SendDoneUs() const { return sendDoneUs_; }

    // Everything received, decoded.
    [[nodiscard]] const std::vector<FrameRecord>& Log() const { return log_; }
    [[nodiscard]] QStringList DecodedLog() const;
    void ClearLog() { log_.clear(); }

  private:
    struct OutByte {
        int64_t atUs;
        uint8_t value;
    };
    void TakeByte(uint8_t b, int64_t atUs);
    void FinishFrame(int64_t atUs);
    void Dispatch(FrameRecord& rec);
    [[nodiscard]] bool Listens(const SimBox& box) const;
    void Answer(SimBox& box, QByteArray reply, bool dataReply, int64_t frameEndUs);
    void Queue(const QByteArray& bytes, int64_t startUs);
    [[nodiscard]] QByteArray StatusReply(const SimBox& box) const;
    [[nodiscard]] QByteArray AckReply(const SimBox& box, const FrameRecord& rec) const;
    [[nodiscard]] QByteArray DataReply(const SimBox& box, int first, int last) const;
    void Log(FrameRecord rec) { log_.push_back(std::move(rec)); }

    std::array<SimBox, kSimBoxCount> boxes_;
    bool paced_ = true;
    int64_t latencyUs_ = 0;
    bool requireRemote_ = false;
    bool echoDownload_ = true;
    bool asciiDigits_ = true;
    double noise_ = 0;
    std::mt19937 rng_;
    // Frame assembly.
    QByteArray pending_;
    int pendingSize_ = 0;
    int64_t lastByteUs_ = 0;
    QByteArray foreign_;
    // Output.
    std::deque<OutByte> out_;
    int64_t lineFreeUs_ = 0;
    int64_t sendDoneUs_ = 0;
    std::vector<FrameRecord> log_;
};

}  // namespace zt::sim
