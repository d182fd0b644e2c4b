#include "serial_link.h"

#include <QCoreApplication>
#include <algorithm>

#include "clock.h"
#include "model/app_context.h"
#include "operator_panel.h"
#include "protocol.h"
#include "transport.h"

namespace zt {
namespace {

// Generous: a 125-byte frame needs about a second at 1200 bit/s.
int DrainTimeoutMs(int n) {
    return 1000 + 10 * n;
}

}  // namespace

SerialLink::SerialLink(Transport& transport, Clock& clock, AppContext& ctx)
    : transport_(transport), clock_(clock), ctx_(ctx) {
    transport_.SetDataArrivedHandler([this] { clock_.Wake(); });
}

SerialLink::~SerialLink() {
    transport_.SetDataArrivedHandler({});
}

bool SerialLink::LinkOpen() const {
    return ctx_.LinkOpen;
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

bool SerialLink::OpenLink(OperatorPanel& panel) {
    transport_.SelectPort(ctx_.ComPortNo);
    const bool ok = transport_.Open();
    if (!ok) {
        Message m;
        m.text = QCoreApplication::translate("SerialLink", "该端口正被使用!") +
                 PermissionHint(transport_);
        m.title = QCoreApplication::translate("SerialLink", "警告");
        m.icon = MsgIcon::Information;
        (void)panel.ShowMessage(m);
    }
    ctx_.LinkOpen = ok;
    return ok;
}

void SerialLink::CloseLink() {
    if (transport_.IsOpen()) transport_.Close();
    ctx_.LinkOpen = false;
}

void SerialLink::SendFrame(int n) {
    if (!ctx_.LinkOpen) return;
    n = std::clamp(n, 0, kTxBufferSize);
    // Whatever is waiting now is no part of the reply to this frame.
    transport_.ClearInput();
    if (n == 0) return;
    if (transport_.Write(std::span<const uint8_t>(tx_.data(), static_cast<size_t>(n))))
        (void)transport_.WaitForDrained(DrainTimeoutMs(n));
}

int SerialLink::ReceiveReply(int n, int t) {
    ClearReply();
    // One wait on the monotonic clock, woken by arriving bytes: it ends as soon as n
    // bytes are there, and neither a change of the wall clock nor midnight moves its end.
    constexpr int kLongestTimeoutS = 24 * 3600;  // keeps t * 1000 inside an int
    (void)clock_.WaitFor(std::clamp(t, 0, kLongestTimeoutS) * 1000,
                         [&] { return transport_.BytesAvailable() >= n; });
    const QByteArray got = transport_.ReadAll();
    // A babbling line may deliver more than the buffer holds; the rest is dropped.
    const int count = static_cast<int>(std::min<qsizetype>(got.size(), kRawReplySize));
    std::copy_n(reinterpret_cast<const uint8_t*>(got.constData()), count, reply_.Raw.begin());
    std::copy_n(reply_.Raw.begin(), count, reply_.Aligned.begin());
    return count;
}

void SerialLink::ClearReply() {
    // Whole buffers: a long reply must not leave its tail behind for the next parser.
    reply_.Raw.fill(0);
    reply_.Aligned.fill(0);
}

int SerialLink::AlignReply(int jh, int count) {
    count = std::clamp(count, 0, kRawReplySize);
    const auto raw = reply_.Raw.begin();
    int c = 0;
    if (jh >= 0 && jh <= 15) {
        const auto hit = std::find(raw, raw + count, HeaderByte(jh));
        if (hit != raw + count) c = static_cast<int>(hit - raw);
    }
    // The reply from its header byte on, and nothing after it: stale bytes of the
    // unshifted copy must not pass for the end of a short reply.
    reply_.Aligned.fill(0);
    std::copy(raw + c, raw + count, reply_.Aligned.begin());
    return count - c;
}

}  // namespace zt
