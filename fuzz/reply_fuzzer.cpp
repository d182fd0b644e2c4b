// Any bytes from the line, for any box number and any point range a record may hold: the
// reply buffers, AlignReply, the status query and both reply parsers must stay inside
// their buffers, answer only with the codes they have, and touch only the points of the
// range.
//
// Input: box number, first point, last point (each a signed byte), a byte the balance
// values are made from, then the bytes the line delivers.

#include <algorithm>
#include <cmath>

#include "fuzz_support.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/transport.h"
#include "link/virtual_clock.h"
#include "model/app_context.h"

namespace zt {
namespace {

constexpr size_t kPrefix = 4;
constexpr float kUntouched = -12345.5f;
constexpr int16_t kBalanceUntouched = 4321;

// A line that delivers the same bytes once per exchange: the link takes bytes as they
// arrive, so a line that gave them at every read would seem to babble.
class FixedLine final : public Transport {
  public:
    explicit FixedLine(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // The next exchange gets the bytes again.
    void Rearm() { taken_ = false; }
    void SelectPort(int) override {}
    bool Open() override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    QString ErrorText() const override { return {}; }
    QString DeviceName() const override { return {}; }
    bool Write(std::span<const uint8_t>) override { return true; }
    bool WaitForDrained(int) override { return true; }
    int64_t BytesAvailable() override { return taken_ ? 0 : bytes_.size(); }
    QByteArray ReadAll() override {
        if (taken_) return {};
        taken_ = true;
        return bytes_;
    }
    void ClearInput() override {}
    void SetDataArrivedHandler(std::function<void()>) override {}

  private:
    QByteArray bytes_;
    bool taken_ = false;
};

bool RangeUsable(const BoxParams& box) {
    return box.FirstPoint >= 0 && box.FirstPoint <= box.LastPoint &&
           box.LastPoint < kEditablePoints;
}

bool InRange(const BoxParams& box, int j) {
    return RangeUsable(box) && j >= box.FirstPoint && j <= box.LastPoint;
}

void CheckAlign(SerialLink& link, int jh, const QByteArray& line) {
    const int count = link.ReceiveReply(DataReplySize(kBoxPoints), kDataReplyTimeout);
    ZT_FUZZ_CHECK(count == std::min<qsizetype>(line.size(), kRawReplySize));
    const ReplyBuffer& r = link.Reply();
    ZT_FUZZ_CHECK(std::equal(r.Raw.begin(), r.Raw.begin() + count, line.constData(),
                             [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }));

    const int kept = link.AlignReply(jh, count);
    ZT_FUZZ_CHECK(kept >= 0 && kept <= count);
    const auto header = r.Raw.begin() + (count - kept);
    if (jh >= 0 && jh <= 15) {
        const auto first = std::find(r.Raw.begin(), r.Raw.begin() + count, HeaderByte(jh));
        ZT_FUZZ_CHECK(first == r.Raw.begin() + count ? kept == count : header == first);
    } else {
        ZT_FUZZ_CHECK(kept == count);
    }
    ZT_FUZZ_CHECK(std::equal(header, r.Raw.begin() + count, r.Aligned.begin()));
    ZT_FUZZ_CHECK(
        std::all_of(r.Aligned.begin() + kept, r.Aligned.end(), [](uint8_t b) { return b == 0; }));
}

void CheckBalanceParse(const ReplyBuffer& reply, int jh, const BoxParams& before) {
    BoxParams box = before;
    SampleBlock block;
    block.Readings.fill(kUntouched);
    const int code = ParseBalanceReply(reply, jh, box, block);
    const bool pointCode = code <= -301 && InRange(before, -code - 301);
    ZT_FUZZ_CHECK(code == kReplyAccepted || code == kReplyWrongHeader ||
                  code == kReplyWrongStatus || code == kReplyWrongEnd || pointCode);
    for (int j = 0; j < kPointSlots; ++j) {
        const auto sj = static_cast<size_t>(j);
        if (j < kEditablePoints) ZT_FUZZ_CHECK(box.Unbalanced[sj] <= 1);
        if (InRange(before, j)) continue;
        ZT_FUZZ_CHECK(block.Readings[sj] == kUntouched);
        ZT_FUZZ_CHECK(box.BalanceValue[sj] == before.BalanceValue[sj]);
        ZT_FUZZ_CHECK(box.Unbalanced[sj] == (j < kEditablePoints ? 1 : before.Unbalanced[sj]));
    }
    if (code == kReplyAccepted) ZT_FUZZ_CHECK(RangeUsable(before));
}

void CheckSampleParse(const ReplyBuffer& reply, const BoxParams& box) {
    SampleBlock block;
    block.Readings.fill(kUntouched);
    const int code = ParseSampleReply(reply, box, block);
    ZT_FUZZ_CHECK(code == kReplyAccepted || code == kReplyWrongEnd);
    // Each digit is a byte's low four bits, so a garbled byte can stand for up to 15.
    constexpr float kLargest = 166665 + 32768;
    for (int j = 0; j < kPointSlots; ++j) {
        const float v = block.Readings[static_cast<size_t>(j)];
        if (!InRange(box, j)) {
            ZT_FUZZ_CHECK(v == kUntouched);
        } else if (v != kOverflowMark) {
            ZT_FUZZ_CHECK(v == std::trunc(v) && std::fabs(v) <= kLargest);
        }
    }
}

void CheckDownloadFrame(SerialLink& link, int jh, const BoxParams& box) {
    const int n = BuildDownloadFrame(link, jh, box);
    if (jh < 0 || jh > 15) {
        ZT_FUZZ_CHECK(n == 0);
        return;
    }
    ZT_FUZZ_CHECK(n == kDownloadFrameSize);
    const auto tx = link.TxBuffer();
    uint8_t check = 0;
    for (int i = 0; i < 124; ++i)
        check ^= tx[static_cast<size_t>(i)];
    ZT_FUZZ_CHECK(tx[124] == (check & 0x6F) && tx[123] == kEndOfFrame);
    for (int i = 0; i < kDownloadPoints; ++i)
        for (int d = 0; d < 5; ++d)
            ZT_FUZZ_CHECK(tx[static_cast<size_t>(2 + 6 * i + d)] <= 9);
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    if (size < kPrefix) return 0;
    const int jh = static_cast<int8_t>(data[0]);
    BoxParams box;
    box.FirstPoint = static_cast<int8_t>(data[1]);
    box.LastPoint = static_cast<int8_t>(data[2]);
    for (int j = 0; j < kPointSlots; ++j) {
        box.BalanceValue[static_cast<size_t>(j)] =
            static_cast<int16_t>(data[3] * 257 - 32768 + 97 * j);
        box.Unbalanced[static_cast<size_t>(j)] = 0;
    }
    if (data[3] == 0) box.BalanceValue.fill(kBalanceUntouched);
    const QByteArray line = fuzz::InputBytes(data + kPrefix, size - kPrefix);

    FixedLine transport(line);
    VirtualClock clock;
    AppContext ctx;  // the link stays closed: nothing is sent, each exchange gets the line
    SerialLink link(transport, clock, ctx);

    CheckAlign(link, jh, line);
    CheckBalanceParse(link.Reply(), jh, box);
    CheckSampleParse(link.Reply(), box);
    transport.Rearm();
    const int state = QueryBoxState(link, jh);
    ZT_FUZZ_CHECK(state == kBoxAbsent || state == kBoxBalanced || state == kBoxUnbalanced ||
                  state == kBoxError);
    if (jh < 0 || jh > 15) ZT_FUZZ_CHECK(state == kBoxAbsent);
    CheckDownloadFrame(link, jh, box);
    return 0;
}
