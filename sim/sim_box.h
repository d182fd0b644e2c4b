#pragma once
// One simulated measuring box: what it answers, what it measures, what a balance and a
// balance download do to it, and the faults it shows on demand. Box numbers are 0..15 as
// on the wire; points are 0-based (0..9) here, 1-based in the frames.

#include <QByteArray>
#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace zt::sim {

inline constexpr int kSimBoxCount = 16;
inline constexpr int kSimPoints = 10;
inline constexpr int kMaxMagnitude = 99999;  // five decimal digits on the wire

using Readings = std::array<int, kSimPoints>;

// What the box answers to a status query. Silent: the box answers nothing at all (absent
// or switched off).
enum class BoxState { Silent = 0, Balanced = 1, Unbalanced = 8, Error = 15 };

// Faults of the box's replies, on demand.
struct ReplyFaults {
    QByteArray junkBefore{};    // foreign bytes sent right before a reply
    int keepBytes = -1;         // a short reply: only its first keepBytes (-1: whole)
    bool wrongEndByte = false;  // the end byte 0x7F becomes 0x7E
    QByteArray junkAfter{};     // bytes sent junkAfterDelayMs after a reply ends
    int junkAfterDelayMs = 200;
    int count = -1;                // how many of the next replies are faulty (-1: all)
    bool dataRepliesOnly = false;  // only replies to read commands are faulty
    int every = 1;                 // only every k-th of those replies is faulty (1: each)

    [[nodiscard]] bool Any() const {
        return !junkBefore.isEmpty() || keepBytes >= 0 || wrongEndByte || !junkAfter.isEmpty();
    }
};

class SimBox {
  public:
    // --- Set by the test ---------------------------------------------------------------
    void SetState(BoxState state) { state_ = state; }
    // The state a balance leaves the box in (Balanced unless a test wants it to fail).
    void SetStateAfterBalance(BoxState state) { afterBalance_ = state; }
    // The state an accepted balance download leaves the box in (Balanced by default).
    void SetStateAfterDownload(BoxState state) { afterDownload_ = state; }
    // Readings: a queued pass wins, then fixed readings, then the pattern.
    // The pattern: base + pointStep * point + passStep * pass (pass counts measure
    // commands from 0). The default differs per box: 1000 * (jh + 1) + 10 * point.
    void SetPattern(int base, int pointStep, int passStep);
    void SetReadingFunction(std::function<int(int pass, int point)> f) { pattern_ = std::move(f); }
    void SetReadings(const Readings& values);  // every pass from now on
    void ClearReadings() { fixed_.reset(); }
    void QueueReadings(const Readings& values) { queued_.push_back(values); }
    // Overflowed points (flag 0x08), and points that cannot be balanced (flag 0x20).
    void SetOverflow(int point, bool on);
    void SetPointUnbalanced(int point, bool on);
    void SetFaults(const ReplyFaults& faults) {
        faults_ = faults;
        faultTurn_ = 0;
    }
    // Falls silent for good after answering this many frames (-1: never).
    void SetSilentAfter(int answered) { silentAfter_ = answered; }

    // --- What the box holds (observed by tests) ----------------------------------------
    [[nodiscard]] BoxState State() const { return state_; }
    [[nodiscard]] bool Remote() const { return remote_; }
    // The point range the box was last told (1-based, as on the wire).
    [[nodiscard]] int RangeFirst() const { return rangeFirst_; }
    [[nodiscard]] int RangeLast() const { return rangeLast_; }
    [[nodiscard]] int Passes() const { return passes_; }
    [[nodiscard]] int Balances() const { return balances_; }
    [[nodiscard]] int Downloads() const { return downloads_; }
    [[nodiscard]] int Answered() const { return answered_; }
    [[nodiscard]] const Readings& Measured() const { return measured_; }
    // Zero values from the last balance or accepted download, and the points the box
    // counts as not balanced.
    [[nodiscard]] const Readings& BalanceValues() const { return balanceValues_; }
    [[nodiscard]] const std::bitset<kSimPoints>& UnbalancedPoints() const {
        return balanceUnbalanced_;
    }
    [[nodiscard]] const std::bitset<kSimPoints>& Overflow() const { return overflow_; }
    [[nodiscard]] const std::bitset<kSimPoints>& CannotBalance() const { return cannotBalance_; }

  private:
    friend class BoxLine;
    [[nodiscard]] bool Answers() const;
    [[nodiscard]] int ReadingOf(int pass, int point) const;
    void Measure();
    void TakeDownload(const QByteArray& frame);
    // The faults to apply to the next reply; counts it down.
    [[nodiscard]] ReplyFaults NextFaults(bool dataReply);

    int jh_ = 0;
    BoxState state_ = BoxState::Silent;
    BoxState afterBalance_ = BoxState::Balanced;
    BoxState afterDownload_ = BoxState::Balanced;
    bool remote_ = false;
    bool balanceArmed_ = false;
    int rangeFirst_ = 1, rangeLast_ = kSimPoints;
    int passes_ = 0, balances_ = 0, downloads_ = 0, answered_ = 0;
    int silentAfter_ = -1;
    std::function<int(int, int)> pattern_;
    std::optional<Readings> fixed_;
    std::deque<Readings> queued_;
    Readings measured_{};
    Readings balanceValues_{};
    std::bitset<kSimPoints> balanceUnbalanced_;
    std::bitset<kSimPoints> overflow_;
    std::bitset<kSimPoints> cannotBalance_;
    ReplyFaults faults_;
    int faultTurn_ = 0;  // replies the faults applied to, counted for `every`
};

}  // namespace zt::sim
