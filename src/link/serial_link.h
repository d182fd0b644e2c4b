#pragma once
// The question-and-answer link to the boxes: frames out of TxBuffer, one reply of known
// length into the reply buffers, and the aligning of a reply on its box's header byte.
// It knows nothing of commands (protocol.h) or of when to send what.

#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace zt {

class Clock;
class Journal;
class Transport;
struct LineState;

inline constexpr int kTxBufferSize = 1501;
inline constexpr int kRawReplySize = 1025;
inline constexpr int kAlignedReplySize = 1501;

struct ReplyBuffer {
    // The bytes of one reply as they arrived.
    std::array<uint8_t, kRawReplySize> Raw{};
    // The same reply moved so that the box's header byte is at index 0; parsers read it.
    std::array<uint8_t, kAlignedReplySize> Aligned{};
};

// A second line for a port message when the device refused the user for want of rights:
// which group to join and how; empty for any other failure.
[[nodiscard]] QString PermissionHint(const Transport& transport);

class SerialLink {
  public:
    // line supplies ComPortNo and holds LinkOpen; all three must outlive the link.
    SerialLink(Transport& transport, Clock& clock, LineState& line);
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // Selects port ComPortNo, opens it with the line settings and discards waiting input.
    // The result is also stored in LinkOpen; the caller tells the operator why it failed
    // (measure/discovery.h OpenLink).
    bool OpenPort();
    // After a failed OpenPort: PermissionHint of the port's device.
    [[nodiscard]] QString OpenFailureHint() const;
    // Closes the port when it is open; LinkOpen becomes false.
    void CloseLink();
    // Sends TxBuffer[0..n-1] after throwing away what is left of the previous exchange,
    // then waits (blocking, no events) until it has left the port. Nothing happens while
    // LinkOpen is false.
    void SendFrame(int n);
    // Waits, processing events, until the reply is whole or t seconds have passed on the
    // monotonic clock, keeping every byte that arrives in both reply buffers (at most
    // kRawReplySize; the rest is dropped). The reply of box jh is whole once n bytes have
    // come from its header byte on, so that foreign bytes in front of it do not cut it
    // short; without a box (jh outside 0..15) n bytes of any kind make it whole. Returns
    // the number of bytes kept, 0 for none.
    [[nodiscard]] int ReceiveReply(int n, int t, int jh = -1);
    // Zeroes both reply buffers.
    void ClearReply();
    // Rewrites the aligned buffer from the raw one starting at the first header byte of
    // box jh among the first count bytes (from index 0 when there is none). Returns the
    // number of reply bytes from the header byte on.
    [[nodiscard]] int AlignReply(int jh, int count);

    [[nodiscard]] std::span<uint8_t, kTxBufferSize> TxBuffer() { return tx_; }
    [[nodiscard]] const ReplyBuffer& Reply() const { return reply_; }
    [[nodiscard]] bool LinkOpen() const;
    // Why a frame could not be handed to the port since the last call (the device and
    // the port's own reason), or empty when every frame went out; clears it.
    [[nodiscard]] QString TakeSendFailure();
    // Whether a frame of this operation was refused or lost (not taken yet).
    [[nodiscard]] bool SendFailurePending() const { return !sendFailure_.isEmpty(); }
    [[nodiscard]] Clock& GetClock() { return clock_; }
    // The device the selected port number stands for, for messages and the journal.
    [[nodiscard]] QString DeviceName() const;
    // Every reply awaited from a box is journalled here (its length, what it lacked, how
    // long it took) while a journal is set; none by default.
    void SetJournal(Journal* journal) { journal_ = journal; }

  private:
    // Appends what has arrived to the count bytes of the raw buffer.
    void TakeArrived(int& count);
    // Index of the first header byte of box jh among the first count raw bytes; -1 when
    // there is none or jh is no box.
    [[nodiscard]] int FindHeader(int jh, int count) const;
    // Throws away the rest of the previous exchange, including bytes still arriving.
    void DrainLeftovers();
    void JournalReply(int jh, int n, int count, int64_t startMs) const;

    Transport& transport_;
    Clock& clock_;
    LineState& line_;
    std::array<uint8_t, kTxBufferSize> tx_{};
    ReplyBuffer reply_{};
    // Whether the last reply ended exactly where it was whole: nothing of it can still be
    // on its way then, and the next frame goes out at once.
    bool lastReplyWhole_ = true;
    int64_t lastByteMs_ = 0;
    QString sendFailure_;
    Journal* journal_ = nullptr;
};

}  // namespace zt
