#include "serial_link.h"

#include <QCoreApplication>
#include <algorithm>

#include "clock.h"
#include "journal.h"
#include "model/owned_state.h"
#include "protocol.h"
#include "transport.h"

namespace zt {
namespace {

// Generous: a 125-byte frame needs about a second at 1200 bit/s.
int DrainTimeoutMs(int n) {
    return 1000 + 10 * n;
}

// Six byte times at 1200 bit/s, and more than a USB adapter holds bytes back: a line this
// long without a byte has finished the reply it was sending.
constexpr int kQuietGapMs = 50;
// A line that never falls quiet (a babbling box) must not keep the next frame back for
// ever.
constexpr int kDrainLimitMs = 2000;

}  // namespace

SerialLink::SerialLink(Transport& transport, Clock& clock, LineState& line)
    : transport_(transport), clock_(clock), line_(line) {
    transport_.SetDataArrivedHandler([this] { clock_.Wake(); });
}

SerialLink::~SerialLink() {
    transport_.SetDataArrivedHandler({});
}

bool SerialLink::LinkOpen() const {
    return line_.LinkOpen;
}

QString PermissionHint(const Transport& transport) {
    // Refused for want of rights, the port stays shut however often the operator
    // retries; only this line tells them what will open it.
    const QString group = transport.PermissionGroup();
    if (group.isEmpty()) return {};
    return QLatin1Char('\n') +
           QCoreApplication::translate("SerialLink",
                                       "您没有打开设备 %1 的权限：请执行 sudo usermod -aG %2 $USER "
                                       "把您的用户加入 %2 组，然后注销并重新登录。")
               .arg(transport.DeviceName(), group);
}

bool SerialLink::OpenPort() {
    transport_.SelectPort(line_.ComPortNo);
    const bool ok = transport_.Open();
    line_.LinkOpen = ok;
    return ok;
}

QString SerialLink::OpenFailureHint() const {
    return PermissionHint(transport_);
}

void SerialLink::CloseLink() {
    if (transport_.IsOpen()) transport_.Close();
    line_.LinkOpen = false;
}

void SerialLink::SendFrame(int n) {
    if (!line_.LinkOpen) return;
    n = std::clamp(n, 0, kTxBufferSize);
    // Whatever is waiting now is no part of the reply to this frame.
    DrainLeftovers();
    if (n == 0) return;
    const bool written =
        transport_.Write(std::span<const uint8_t>(tx_.data(), static_cast<size_t>(n)));
    if (written) (void)transport_.WaitForDrained(DrainTimeoutMs(n));
    // A connection that was cut and made again takes this frame, but those before the
    // cut went nowhere: the operation must hear of it as of a frame refused.
    const QString cut = transport_.TakeInterruption();
    if (!cut.isEmpty() && sendFailure_.isEmpty()) {
        sendFailure_ = transport_.DeviceName() + QStringLiteral(": ") + cut;
    } else if (!written && sendFailure_.isEmpty()) {
        // The first reason is kept: the failures after it of the same operation say the
        // same, and one message is enough.
        const QString reason = transport_.ErrorText();
        sendFailure_ =
            transport_.DeviceName() + QStringLiteral(": ") +
            (reason.isEmpty() ? QCoreApplication::translate("SerialLink", "设备不在或已断开")
                              : reason);
    }
}

QString SerialLink::TakeSendFailure() {
    return std::exchange(sendFailure_, {});
}

void SerialLink::DrainLeftovers() {
    const bool tailMayFollow = !lastReplyWhole_ && clock_.MonotonicMs() - lastByteMs_ < kQuietGapMs;
    lastReplyWhole_ = true;
    if (!tailMayFollow && transport_.BytesAvailable() == 0) {
        // A clean line: the frame goes out at once, as the protocol's timing expects.
        transport_.ClearInput();
        return;
    }
    // The rest of a reply still arriving at line speed would land in front of the next
    // box's reply and push it out of its wait; wait for the line to fall quiet.
    const int64_t giveUpAt = clock_.MonotonicMs() + kDrainLimitMs;
    do {
        transport_.ClearInput();
    } while (clock_.WaitFor(kQuietGapMs, [&] { return transport_.BytesAvailable() > 0; }) &&
             clock_.MonotonicMs() < giveUpAt);
    transport_.ClearInput();
}

void SerialLink::TakeArrived(int& count) {
    if (transport_.BytesAvailable() <= 0) return;
    const QByteArray got = transport_.ReadAll();
    lastByteMs_ = clock_.MonotonicMs();
    // A babbling line may deliver more than the buffer holds; the rest is dropped.
    const int take = static_cast<int>(std::min<qsizetype>(got.size(), kRawReplySize - count));
    std::copy_n(reinterpret_cast<const uint8_t*>(got.constData()), take,
                reply_.Raw.begin() + count);
    count += take;
}

QString SerialLink::DeviceName() const {
    return transport_.DeviceName();
}

// "reply box=B want=N got=K ms=T": got counts from the box's header byte on; foreign=F
// the bytes in front of it; short when it came incomplete.
void SerialLink::JournalReply(int jh, int n, int count, int64_t startMs) const {
    const int header = FindHeader(jh, count);
    const int got = header < 0 ? 0 : count - header;
    const int64_t ms = (count > 0 ? lastByteMs_ : clock_.MonotonicMs()) - startMs;
    QString details =
        QStringLiteral("box=%1 want=%2 got=%3 ms=%4").arg(jh + 1).arg(n).arg(got).arg(ms);
    if (count > got) details += QStringLiteral(" foreign=%1").arg(count - got);
    if (got < n) details += QStringLiteral(" short");
    journal_->Write(QStringLiteral("reply"), details);
}

int SerialLink::ReceiveReply(int n, int t, int jh) {
    ClearReply();
    const int64_t startMs = clock_.MonotonicMs();
    int count = 0;
    // The bytes of the reply so far: from the box's header byte on, or all of them.
    const auto replyLength = [&] {
        if (jh < 0 || jh > 15) return count;
        const int c = FindHeader(jh, count);
        return c < 0 ? 0 : count - c;
    };
    // One wait on the monotonic clock, woken by arriving bytes: it ends as soon as the
    // reply is whole, and neither a change of the wall clock nor midnight moves its end.
    constexpr int kLongestTimeoutS = 24 * 3600;  // keeps t * 1000 inside an int
    const bool complete = clock_.WaitFor(std::clamp(t, 0, kLongestTimeoutS) * 1000, [&] {
        TakeArrived(count);
        return replyLength() >= n;
    });
    TakeArrived(count);
    std::copy_n(reply_.Raw.begin(), count, reply_.Aligned.begin());
    lastReplyWhole_ = complete && replyLength() == n;
    if (journal_ && jh >= 0 && jh <= 15) JournalReply(jh, n, count, startMs);
    return count;
}

void SerialLink::ClearReply() {
    // Whole buffers: a long reply must not leave its tail behind for the next parser.
    reply_.Raw.fill(0);
    reply_.Aligned.fill(0);
}

int SerialLink::FindHeader(int jh, int count) const {
    if (jh < 0 || jh > 15) return -1;
    const auto raw = reply_.Raw.begin();
    const auto hit = std::find(raw, raw + count, HeaderByte(jh));
    return hit == raw + count ? -1 : static_cast<int>(hit - raw);
}

int SerialLink::AlignReply(int jh, int count) {
    count = std::clamp(count, 0, kRawReplySize);
    const auto raw = reply_.Raw.begin();
    const int c = std::max(FindHeader(jh, count), 0);
    // The reply from its header byte on, and nothing after it: stale bytes of the
    // unshifted copy must not pass for the end of a short reply.
    reply_.Aligned.fill(0);
    std::copy(raw + c, raw + count, reply_.Aligned.begin());
    return count - c;
}

}  // namespace zt
