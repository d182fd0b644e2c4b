/*
 * Simulates the boxes at the far end of a serial line, on a clock the caller passes in as
 * microseconds. Receive feeds bytes to TakeByte, which gathers them into frames; FinishFrame
 * decodes a full one, Dispatch lets the addressed box act on it, and Answer applies the faults and
 * has Queue give each byte a time. The bytes wait in out_, sorted by time, until TakeOutput is
 * called with a time at or past theirs. Sending runs on sendDoneUs_ and replies on lineFreeUs_, so
 * both directions can be busy at once.
 */
#include "box_line.h"

#include <algorithm>
#include <cstdlib>

namespace zt::sim {
namespace {

constexpr uint8_t kBroadcast = 0x55;
// Box 15 has a header of its own because 0x70 + 15 would be 0x7F, the end byte.
constexpr uint8_t kBox15 = 0x54;
constexpr uint8_t kEnd = 0x7F;
constexpr uint8_t kRemote = 0x20;
constexpr uint8_t kLocal = 0x0C;
constexpr int kFrameLen = 6;
// In a download the check byte comes after the end byte: byte 123 is kEnd and byte 124 the check,
// hence 125.
constexpr int kDownloadLen = 125;
// A frame whose bytes stop coming for this long is given up, so that one lost byte does
// not swallow the next frame.
constexpr int64_t kFrameGapUs = 100'000;

bool IsBoxHeader(uint8_t b) {
    return (b >= 0x70 && b <= 0x7E) || b == kBox15;
}
bool IsDownloadHeader(uint8_t b) {
    return b >= 0x40 && b <= 0x4F;
}
int BoxOfHeader(uint8_t b) {
    return b == kBox15 ? 15 : b - 0x70;
}
uint8_t HeaderOf(int jh) {
    return jh == 15 ? kBox15 : static_cast<uint8_t>(0x70 + jh);
}

QString Hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

QString CommandName(int code) {
    switch (code) {
        case 5:
            return QStringLiteral("measure");
        case 6:
            return QStringLiteral("status query");
        case 8:
            return QStringLiteral("range");
        case 9:
            return QStringLiteral("read");
        default:
            return QStringLiteral("code %1").arg(code);
    }
}

// XOR of bytes 0 to 123, so the end byte is included, then masked with 0x6F, which clears bits 4
// and 7: an XOR of 0x95 must arrive as 0x05. Needs all 125 bytes.
bool DownloadCheckOk(const QByteArray& f) {
    uint8_t x = 0;
    for (int i = 0; i < 124; ++i)
        x ^= static_cast<uint8_t>(f[i]);
    return static_cast<uint8_t>(f[123]) == kEnd && static_cast<uint8_t>(f[124]) == (x & 0x6F);
}

}  // namespace

QString FrameRecord::Describe() const {
    using K = Kind;
    const QString tail = answered ? QStringLiteral(", answered") : QStringLiteral(", no answer");
    switch (kind) {
        case K::Remote:
            return QStringLiteral("remote work");
        case K::Local:
            return QStringLiteral("local work");
        case K::Command:
            return QStringLiteral("box %1 %2 %3..%4 (%5)%6")
                .arg(box)
                .arg(CommandName(code))
                .arg(p1)
                .arg(p2)
                .arg(p3)
                .arg(tail);
        case K::Broadcast:
            return QStringLiteral("all boxes %1 %2..%3 (%4)")
                .arg(CommandName(code))
                .arg(p1)
                .arg(p2)
                .arg(p3);
        case K::Download:
            // FinishFrame does not fill p1 and p2 for a download, so the range is taken from the
            // frame itself.
            return QStringLiteral("box %1 balance download %2..%3%4")
                .arg(box)
                .arg(static_cast<uint8_t>(bytes[121]))
                .arg(static_cast<uint8_t>(bytes[122]))
                .arg(tail);
        case K::Foreign:
            return QStringLiteral("foreign bytes ") + Hex(bytes);
        case K::Broken:
            return QStringLiteral("broken frame ") + Hex(bytes);
    }
    return {};
}

BoxLine::BoxLine() {
    for (int jh = 0; jh < kSimBoxCount; ++jh)
        boxes_[static_cast<size_t>(jh)].jh_ = jh;
}

// An out-of-range number gives the nearest box instead of an error: -1 gives box 0 and 20 gives
// box 15.
SimBox& BoxLine::Box(int jh) {
    return boxes_[static_cast<size_t>(std::clamp(jh, 0, 15))];
}

const SimBox& BoxLine::Box(int jh) const {
    return boxes_[static_cast<size_t>(std::clamp(jh, 0, 15))];
}

// The boxes all exist from the start; this only gives one its state and hands back the line's own
// entry, not a copy.
SimBox& BoxLine::AddBox(int jh, BoxState state) {
    SimBox& box = Box(jh);
    box.SetState(state);
    return box;
}

void BoxLine::SetNoise(double rate, uint32_t seed) {
    noise_ = std::clamp(rate, 0.0, 1.0);
    rng_.seed(seed);
}

void BoxLine::Inject(const QByteArray& bytes, int64_t atUs) {
    // Stray bytes do not hold the boxes back.
    const int64_t freeBefore = lineFreeUs_;
    Queue(bytes, atUs);
    lineFreeUs_ = freeBefore;
}

QStringList BoxLine::DecodedLog() const {
    QStringList lines;
    for (const FrameRecord& r : log_)
        lines << r.Describe();
    return lines;
}

void BoxLine::Receive(std::span<const uint8_t> bytes, int64_t nowUs) {
    // A write cannot overtake the one before: six paced bytes written at 0 end at 6 * kByteTimeUs,
    // and a write made in between starts only there.
    const int64_t start = std::max(nowUs, sendDoneUs_);
    int64_t at = start;
    for (const uint8_t b : bytes) {
        if (paced_) at += kByteTimeUs;
        TakeByte(b, at);
    }
    sendDoneUs_ = at;
    // Foreign bytes are logged at the end of each write, while an unfinished frame stays in
    // pending_ and may go on in the next Receive.
    if (!foreign_.isEmpty()) {
        FrameRecord rec;
        rec.atUs = at;
        rec.kind = FrameRecord::Kind::Foreign;
        rec.bytes = std::exchange(foreign_, {});
        Log(std::move(rec));
    }
}

void BoxLine::TakeByte(uint8_t b, int64_t atUs) {
    // A stall shows only when the next byte arrives, so the broken frame is logged with the time
    // of its own last byte and the new byte is judged as a fresh start. A gap of exactly 100 000
    // still continues the frame.
    if (!pending_.isEmpty() && atUs - lastByteUs_ > kFrameGapUs) {
        FrameRecord rec;
        rec.atUs = lastByteUs_;
        rec.kind = FrameRecord::Kind::Broken;
        rec.bytes = std::exchange(pending_, {});
        Log(std::move(rec));
    }
    lastByteUs_ = atUs;
    // Inside a frame each byte is data, even 0x20 or a header value; testing for starts first
    // would cut up frames that hold such bytes.
    if (!pending_.isEmpty()) {
        pending_.append(static_cast<char>(b));
        if (pending_.size() == pendingSize_) FinishFrame(atUs);
        return;
    }
    const bool starts =
        b == kRemote || b == kLocal || IsBoxHeader(b) || b == kBroadcast || IsDownloadHeader(b);
    if (!starts) {
        foreign_.append(static_cast<char>(b));
        return;
    }
    if (!foreign_.isEmpty()) {
        FrameRecord rec;
        rec.atUs = atUs;
        rec.kind = FrameRecord::Kind::Foreign;
        rec.bytes = std::exchange(foreign_, {});
        Log(std::move(rec));
    }
    if (b == kRemote || b == kLocal) {
        for (SimBox& box : boxes_)
            box.remote_ = b == kRemote;
        FrameRecord rec;
        rec.atUs = atUs;
        rec.kind = b == kRemote ? FrameRecord::Kind::Remote : FrameRecord::Kind::Local;
        rec.bytes = QByteArray(1, static_cast<char>(b));
        Log(std::move(rec));
        return;
    }
    pending_.append(static_cast<char>(b));
    pendingSize_ = IsDownloadHeader(b) ? kDownloadLen : kFrameLen;
}

void BoxLine::FinishFrame(int64_t atUs) {
    FrameRecord rec;
    rec.atUs = atUs;
    rec.bytes = std::exchange(pending_, {});
    const auto header = static_cast<uint8_t>(rec.bytes[0]);
    if (rec.bytes.size() == kDownloadLen) {
        rec.box = header - 0x40;
        rec.kind =
            DownloadCheckOk(rec.bytes) ? FrameRecord::Kind::Download : FrameRecord::Kind::Broken;
    } else if (static_cast<uint8_t>(rec.bytes[5]) != kEnd) {
        rec.kind = FrameRecord::Kind::Broken;
    } else {
        rec.kind = header == kBroadcast ? FrameRecord::Kind::Broadcast : FrameRecord::Kind::Command;
        rec.box = header == kBroadcast ? -1 : BoxOfHeader(header);
        rec.code = static_cast<uint8_t>(rec.bytes[1]);
        rec.p1 = static_cast<uint8_t>(rec.bytes[2]);
        rec.p2 = static_cast<uint8_t>(rec.bytes[3]);
        rec.p3 = static_cast<uint8_t>(rec.bytes[4]);
    }
    // Dispatch comes first because it sets rec.answered, and Log takes the record over.
    Dispatch(rec);
    Log(std::move(rec));
}

bool BoxLine::Listens(const SimBox& box) const {
    return box.Answers() && (!requireRemote_ || box.remote_);
}

void BoxLine::Dispatch(FrameRecord& rec) {
    using K = FrameRecord::Kind;
    if (rec.kind == K::Broadcast) {
        for (SimBox& box : boxes_) {
            if (!Listens(box)) continue;
            if (rec.code == 5) box.Measure();
        }
        return;
    }
    if (rec.kind != K::Command && rec.kind != K::Download) return;
    SimBox& box = Box(rec.box);
    if (!Listens(box)) return;
    QByteArray reply;
    if (rec.kind == K::Download) {
        box.TakeDownload(rec.bytes);
        if (echoDownload_) reply = rec.bytes;
    } else {
        switch (rec.code) {
            case 6:
                reply = StatusReply(box);
                break;
            case 8:
                // Points count from 1. A range such as 0..9 or 7..3 leaves the old one in place,
                // yet the box is still armed and acknowledges.
                if (rec.p1 >= 1 && rec.p1 <= rec.p2 && rec.p2 <= kSimPoints) {
                    box.rangeFirst_ = rec.p1;
                    box.rangeLast_ = rec.p2;
                }
                box.balanceArmed_ = true;
                reply = AckReply(box, rec);
                break;
            case 5:
                box.Measure();
                reply = AckReply(box, rec);
                break;
            case 9:
                reply = DataReply(box, rec.p1, rec.p2);
                break;
            default:
                break;
        }
    }
    if (reply.isEmpty()) return;
    ++box.answered_;
    rec.answered = true;
    Answer(box, reply, rec.kind == K::Command && rec.code == 9, rec.atUs);
}

void BoxLine::Answer(SimBox& box, QByteArray reply, bool dataReply, int64_t frameEndUs) {
    const ReplyFaults f = box.NextFaults(dataReply);
    // Must precede the truncation, which can take the end byte away; the last byte becomes 0x7E.
    // Dispatch passes no empty reply, so index size - 1 exists.
    if (f.wrongEndByte) reply[reply.size() - 1] = static_cast<char>(kEnd - 1);
    if (f.keepBytes >= 0) reply.truncate(f.keepBytes);
    // The reply waits for the latency and for earlier output, whichever ends later. keepBytes does
    // not count the junk in front.
    Queue(f.junkBefore + reply, std::max(frameEndUs + latencyUs_, lineFreeUs_));
    if (!f.junkAfter.isEmpty())
        Queue(f.junkAfter, lineFreeUs_ + int64_t{f.junkAfterDelayMs} * 1000);
}

void BoxLine::Queue(const QByteArray& bytes, int64_t startUs) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::uniform_int_distribution<int> anyByte(0, 255);
    int64_t at = startUs;
    for (const char c : bytes) {
        if (paced_) at += kByteTimeUs;
        uint8_t v = static_cast<uint8_t>(c);
        if (noise_ > 0 && chance(rng_) < noise_) v = static_cast<uint8_t>(anyByte(rng_));
        // upper_bound puts a byte after those with the same time. Without pacing all bytes of a
        // reply share one time, and lower_bound would reverse them.
        const auto pos = std::upper_bound(out_.begin(), out_.end(), at,
                                          [](int64_t t, const OutByte& o) { return t < o.atUs; });
        out_.insert(pos, OutByte{at, v});
    }
    lineFreeUs_ = at;
}

QByteArray BoxLine::TakeOutput(int64_t nowUs) {
    QByteArray got;
    while (!out_.empty() && out_.front().atUs <= nowUs) {
        got.append(static_cast<char>(out_.front().value));
        out_.pop_front();
    }
    return got;
}

std::optional<int64_t> BoxLine::NextOutputUs() const {
    if (out_.empty()) return std::nullopt;
    return out_.front().atUs;
}

std::optional<int64_t> BoxLine::LastOutputUs() const {
    if (out_.empty()) return std::nullopt;
    return out_.back().atUs;
}

QByteArray BoxLine::StatusReply(const SimBox& box) const {
    QByteArray r(10, '\0');
    r[0] = static_cast<char>(HeaderOf(box.jh_));
    // The number of the BoxState value is the byte sent, so renumbering the enum changes the
    // protocol.
    r[1] = static_cast<char>(static_cast<int>(box.state_));
    r[9] = static_cast<char>(kEnd);
    return r;
}

QByteArray BoxLine::AckReply(const SimBox& box, const FrameRecord& rec) const {
    QByteArray r(10, '\0');
    r[0] = static_cast<char>(HeaderOf(box.jh_));
    r[1] = static_cast<char>(rec.code);
    r[2] = static_cast<char>(rec.p1);
    r[3] = static_cast<char>(rec.p2);
    r[4] = static_cast<char>(rec.p3);
    r[9] = static_cast<char>(kEnd);
    return r;
}

// Each point takes seven bytes, its number, flags and five digits, between two leading and two
// closing bytes: points 1 to 10 give 74. A refused range gives an empty reply, which Dispatch
// treats as silence.
QByteArray BoxLine::DataReply(const SimBox& box, int first, int last) const {
    if (first < 1 || first > last || last > kSimPoints) return {};
    QByteArray r;
    r.append(static_cast<char>(HeaderOf(box.jh_)));
    r.append(char{3});
    const char zero = asciiDigits_ ? '0' : '\0';
    for (int point = first; point <= last; ++point) {
        const auto j = static_cast<size_t>(point - 1);
        const int value = box.measured_[j];
        uint8_t flags = value < 0 ? 0x10 : 0x00;
        if (box.cannotBalance_[j] || box.balanceUnbalanced_[j]) flags |= 0x20;
        int m = std::min(std::abs(value), kMaxMagnitude);
        if (box.overflow_[j]) {
            // Overflow keeps the 0x20 bit but drops the sign, so -5 on an overflowing point is
            // sent as a positive kMaxMagnitude.
            flags = static_cast<uint8_t>((flags & 0x20) | 0x08);
            m = kMaxMagnitude;
        }
        r.append(static_cast<char>(point));
        r.append(static_cast<char>(flags));
        // Filled from the last digit back, so 123 becomes 0 0 1 2 3, as characters or as plain
        // values 0 to 9 depending on zero.
        char digits[5];
        for (int d = 4; d >= 0; --d, m /= 10)
            digits[d] = static_cast<char>(zero + m % 10);
        r.append(digits, 5);
    }
    r.append('\0');
    r.append(static_cast<char>(kEnd));
    return r;
}

}  // namespace zt::sim
