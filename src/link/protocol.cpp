/*
 * Builds the command frames for the boxes and reads their replies. The Build functions fill the
 * link's one transmit buffer and return the number of bytes to send, 0 for a box number outside 0
 * to 15; each build overwrites the last, so a frame must be sent before the next is built. The
 * parsers read the aligned reply into the box record and the sample block. ParseBalanceReply
 * stores the balance values that ParseSampleReply later subtracts, so it has to come first.
 */
#include "protocol.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "clock.h"
#include "serial_link.h"

namespace zt {
namespace {

constexpr int kStatusQueryPoints = 60;
constexpr int kRangeParam3 = 3;
constexpr int kDataStatus = 3;
constexpr int kLastPointSlot = kEditablePoints - 1;  // points 0..59 carry data
constexpr int kManualRepeatPauseMs = 10;

void PutFrame(SerialLink& link, uint8_t header, int code, int p1, int p2, int p3) {
    auto tx = link.TxBuffer();
    tx[0] = header;
    tx[1] = static_cast<uint8_t>(code);
    tx[2] = static_cast<uint8_t>(p1);
    tx[3] = static_cast<uint8_t>(p2);
    tx[4] = static_cast<uint8_t>(p3);
    tx[5] = kEndOfFrame;
}

// The signed five-digit value of the point whose entry starts at p; each digit is the low
// four bits of its byte, so ASCII digits and bare digit values read the same.
int PointValue(const ReplyBuffer& reply, int p) {
    // Byte p holds the point's number, p + 1 its flags and p + 2 to p + 6 the digits, highest
    // first: 0 0 1 2 3 with the negative flag reads as -123.
    int magnitude = 0;
    for (int d = 0; d < 5; ++d)
        magnitude = magnitude * 10 + (reply.Aligned[p + 2 + d] & 0x0F);
    return (reply.Aligned[p + 1] & kFlagNegative) != 0 ? -magnitude : magnitude;
}

// Tiny differences from the balance are the bridge's noise, not strain.
int DeadBand(int v) {
    if (v >= -2 && v <= 2) return 0;
    // 3 to 5 move two towards zero, larger values stay as they are: 5 gives 3, 6 gives 6.
    if (v >= 3 && v <= 5) return v - 2;
    if (v >= -5 && v <= -3) return v + 2;
    return v;
}

// The points of a record's range, or false when the record holds no usable range (a
// damaged table): no reply can then be read for it.
bool RangeOf(const BoxParams& box, int& first, int& last) {
    first = box.FirstPoint;
    last = box.LastPoint;
    // Both ends are inclusive and count from 0. The parsers index their arrays by this range, so
    // it must be checked before their loops.
    return first >= 0 && first <= last && last <= kLastPointSlot;
}

int EndCheck(const ReplyBuffer& reply, int n) {
    // The entries of n points fill bytes 2 to 1 + 7n, and the end mark is looked for at 3 + 7n,
    // with one byte between: at 423 for 60 points.
    return reply.Aligned[3 + 7 * n] == kEndOfFrame ? kReplyAccepted : kReplyWrongEnd;
}

}  // namespace

int BuildFrame(SerialLink& link, int jh, int code, int p1, int p2, int p3) {
    if (jh < 0 || jh > 15) return 0;
    PutFrame(link, HeaderByte(jh), code, p1, p2, p3);
    return kFrameSize;
}

int BuildClearedFrame(SerialLink& link, int jh, int code, int p1, int p2, int p3) {
    // Clears the old reply even when the box number is then refused.
    link.ClearReply();
    return BuildFrame(link, jh, code, p1, p2, p3);
}

int BuildBroadcast(SerialLink& link, int code, int p1, int p2, int p3) {
    PutFrame(link, kBroadcastHeader, code, p1, p2, p3);
    return kFrameSize;
}

int BuildDownloadFrame(SerialLink& link, int jh, const BoxParams& box) {
    if (jh < 0 || jh > 15) return 0;
    auto tx = link.TxBuffer();
    tx[0] = static_cast<uint8_t>(kDownloadHeaderBase + jh);
    for (int i = 0; i < kDownloadPoints; ++i) {
        // Six bytes per point from byte 1 on: a flag, then five digits as bare values, highest
        // first. A balance of -123 goes out as the negative flag and 0 0 1 2 3, an unbalanced
        // point as its flag and five zeros.
        const auto at = static_cast<size_t>(1 + 6 * i);
        const bool unbalanced = box.Unbalanced[static_cast<size_t>(i)] == 1;
        const int value = box.BalanceValue[static_cast<size_t>(i)];
        tx[at] = unbalanced ? kFlagUnbalanced : (value < 0 ? kFlagNegative : 0x00);
        int m = unbalanced ? 0 : std::abs(value);
        for (int d = 4; d >= 0; --d, m /= 10)
            tx[at + 1 + static_cast<size_t>(d)] = m % 10;
    }
    // The frame counts points from 1, the record from 0.
    tx[121] = static_cast<uint8_t>(box.FirstPoint + 1);
    tx[122] = static_cast<uint8_t>(box.LastPoint + 1);
    tx[123] = kEndOfFrame;
    // Taken last, since it covers bytes 0 to 123, the end mark included. The mask clears bits 4
    // and 7, so 0xFF would be sent as 0x6F.
    uint8_t check = 0;
    for (int i = 0; i < 124; ++i)
        check ^= tx[static_cast<size_t>(i)];
    tx[124] = check & 0x6F;
    return kDownloadFrameSize;
}

void SwitchWorkStatusToAuto(SerialLink& link) {
    link.TxBuffer()[0] = kRemoteWorkByte;
    link.SendFrame(1);
}

void SwitchWorkStatusToManual(SerialLink& link) {
    link.TxBuffer()[0] = kLocalWorkByte;
    // Sent three times with a pause before the second and third, 20 ms of pauses in all.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) link.GetClock().Pause(kManualRepeatPauseMs);
        link.SendFrame(1);
    }
}

int QueryBoxState(SerialLink& link, int jh) {
    if (BuildFrame(link, jh, kStatusQuery, 1, kStatusQueryPoints, kRangeParam3) == 0)
        return kBoxAbsent;
    link.SendFrame(kFrameSize);
    const int count = link.ReceiveReply(kStatusReplySize, kShortReplyTimeout, jh);
    if (count == 0) return kBoxAbsent;
    (void)link.AlignReply(jh, count);
    const int state = link.Reply().Aligned[1];
    // A state byte other than these three counts as no box, just like silence.
    return state == kBoxError || state == kBoxBalanced || state == kBoxUnbalanced ? state
                                                                                  : kBoxAbsent;
}

int ParseBalanceReply(const ReplyBuffer& reply, int jh, BoxParams& box, SampleBlock& block) {
    // Set before the checks, so that after a refused reply the points not reached stand as
    // unbalanced instead of keeping an older verdict.
    std::fill_n(box.Unbalanced.begin(), kEditablePoints, uint8_t{1});
    const uint8_t header = reply.Aligned[0];
    if (!((header == kBox15Header && jh == 15) || (header & 0x0F) == jh)) return kReplyWrongHeader;
    if (reply.Aligned[1] != kDataStatus) return kReplyWrongStatus;
    int first = 0, last = 0;
    // A bad range has no code of its own and is reported as a wrong end.
    if (!RangeOf(box, first, last)) return kReplyWrongEnd;
    for (int j = first; j <= last; ++j) {
        // Entries start at the range's first point: with a range of 5 to 9, point 7 lies at 2 + 7
        // * 2 = 16.
        const int p = 2 + 7 * (j - first);
        const auto sj = static_cast<size_t>(j);
        if (reply.Aligned[p] != j + 1) return ReplyWrongPoint(j);
        const uint8_t flags = reply.Aligned[p + 1];
        if ((flags & kFlagOverflow) != 0) {
            box.Unbalanced[sj] = 1;
            // An overflowed point keeps its former balance value; just the flag and the reading
            // change.
            block.Readings[sj] = kOverflowMark;
            continue;
        }
        const int value = PointValue(reply, p);
        box.Unbalanced[sj] = (flags & kFlagUnbalanced) != 0 ? 1 : 0;
        constexpr int lo = std::numeric_limits<int16_t>::min();
        constexpr int hi = std::numeric_limits<int16_t>::max();
        // A balance value the record cannot hold would make every later reading of the
        // point wrong by the difference: keep the nearest one and call the point
        // unbalanced.
        if (value < lo || value > hi) box.Unbalanced[sj] = 1;
        // A value of 40000 is stored as 32767 with the point marked unbalanced, while the reading
        // below keeps the full 40000.
        box.BalanceValue[sj] = static_cast<int16_t>(std::clamp(value, lo, hi));
        block.Readings[sj] = static_cast<float>(value);
    }
    // By now the record and the block are already written, so a wrong end doesn't undo them; the
    // caller has to go by the returned code.
    return EndCheck(reply, last - first + 1);
}

int ParseSampleReply(const ReplyBuffer& reply, const BoxParams& box, SampleBlock& block) {
    int first = 0, last = 0;
    if (!RangeOf(box, first, last)) return kReplyWrongEnd;
    for (int j = first; j <= last; ++j) {
        const int p = 2 + 7 * (j - first);
        const auto sj = static_cast<size_t>(j);
        if ((reply.Aligned[p + 1] & kFlagOverflow) != 0) {
            block.Readings[sj] = kOverflowMark;
            continue;
        }
        // The dead band applies to the difference, not the raw value: 1004 against a balance of
        // 1000 leaves 4, which becomes 2.
        block.Readings[sj] =
            static_cast<float>(DeadBand(PointValue(reply, p) - box.BalanceValue[sj]));
    }
    return EndCheck(reply, last - first + 1);
}

int SettleTime(int n) {
    // In proportion to 5000 for 60, rounded: 10 gives 833, and a negative n counts as 0.
    return static_cast<int>(std::lround(5000.0 * std::max(n, 0) / 60.0));
}

}  // namespace zt
