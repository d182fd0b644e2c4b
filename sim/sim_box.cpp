/*
 * Holds the changing half of a simulated box: readings, balance values and reply faults. Measure
 * picks the readings of a pass and, when armed, keeps them as the balance; TakeDownload fills the
 * same balance fields from a frame instead. Both then move a working box to the state the test
 * chose.
 */
#include "sim_box.h"

#include <cstdlib>

namespace zt::sim {
namespace {

bool ValidPoint(int point) {
    return point >= 0 && point < kSimPoints;
}

// A balance or a download changes the balance state of a box that works; a box in its
// error state stays there.
bool TakesBalance(BoxState s) {
    return s == BoxState::Balanced || s == BoxState::Unbalanced;
}

}  // namespace

void SimBox::SetPattern(int base, int pointStep, int passStep) {
    pattern_ = [base, pointStep, passStep](int pass, int point) {
        return base + pointStep * point + passStep * pass;
    };
}

void SimBox::SetReadings(const Readings& values) {
    fixed_ = values;
}

void SimBox::SetOverflow(int point, bool on) {
    if (ValidPoint(point)) overflow_.set(static_cast<size_t>(point), on);
}

void SimBox::SetPointUnbalanced(int point, bool on) {
    if (ValidPoint(point)) cannotBalance_.set(static_cast<size_t>(point), on);
}

bool SimBox::Answers() const {
    // With silentAfter_ at 3 the box answers while answered_ is 0, 1 or 2, then stops; 0 keeps it
    // silent from the start.
    return state_ != BoxState::Silent && (silentAfter_ < 0 || answered_ < silentAfter_);
}

int SimBox::ReadingOf(int pass, int point) const {
    if (pattern_) return pattern_(pass, point);
    return 1000 * (jh_ + 1) + 10 * point;
}

void SimBox::Measure() {
    if (!queued_.empty()) {
        measured_ = queued_.front();
        queued_.pop_front();
    } else if (fixed_) {
        measured_ = *fixed_;
    } else {
        for (int j = 0; j < kSimPoints; ++j)
            measured_[static_cast<size_t>(j)] = ReadingOf(passes_, j);
    }
    // Counted after the readings are made, so the pattern sees pass 0 first; queued and fixed
    // passes advance the number too.
    ++passes_;
    if (!balanceArmed_) return;
    // The range command before this measurement made it a balance.
    balanceArmed_ = false;
    ++balances_;
    balanceValues_ = measured_;
    balanceUnbalanced_ = cannotBalance_ | overflow_;
    if (TakesBalance(state_)) state_ = afterBalance_;
}

// Needs at least 123 bytes. Point i takes six bytes from 1 + 6 * i: flags, then five digits. Flags
// 0x10 with digits 0 0 1 2 3 give -123. A balance still armed is dropped.
void SimBox::TakeDownload(const QByteArray& frame) {
    balanceArmed_ = false;
    ++downloads_;
    for (int i = 0; i < kSimPoints; ++i) {
        const int at = 1 + 6 * i;
        const auto flags = static_cast<uint8_t>(frame[at]);
        int m = 0;
        for (int d = 0; d < 5; ++d)
            m = m * 10 + (static_cast<uint8_t>(frame[at + 1 + d]) & 0x0F);
        const auto si = static_cast<size_t>(i);
        balanceUnbalanced_.set(si, (flags & 0x20) != 0);
        balanceValues_[si] = (flags & 0x10) != 0 ? -m : m;
    }
    rangeFirst_ = static_cast<uint8_t>(frame[121]);
    rangeLast_ = static_cast<uint8_t>(frame[122]);
    if (TakesBalance(state_)) state_ = afterDownload_;
}

ReplyFaults SimBox::NextFaults(bool dataReply) {
    if (!faults_.Any() || faults_.count == 0 || (faults_.dataRepliesOnly && !dataReply)) return {};
    // With every at 3 and count at 2, replies 3 and 6 are faulty and the others whole; replies
    // turned away above do not advance the turn.
    if (faults_.every > 1 && ++faultTurn_ % faults_.every != 0) return {};
    if (faults_.count > 0) --faults_.count;
    return faults_;
}

}  // namespace zt::sim
