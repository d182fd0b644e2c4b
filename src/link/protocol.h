#pragma once
// The boxes' wire protocol: the frames the PC sends and the replies it reads. Frames are
// built at the start of the link's TxBuffer; parsers read the link's aligned buffer.

#include <cstdint>

#include "model/box_params.h"
#include "model/sample_block.h"

namespace zt {

class SerialLink;
struct ReplyBuffer;

inline constexpr uint8_t kBroadcastHeader = 0x55;
inline constexpr uint8_t kBox15Header = 0x54;  // 0x70 + 15 is not used
inline constexpr uint8_t kDownloadHeaderBase = 0x40;
inline constexpr uint8_t kEndOfFrame = 0x7F;
inline constexpr uint8_t kRemoteWorkByte = 0x20;
inline constexpr uint8_t kLocalWorkByte = 0x0C;

inline constexpr int kFrameSize = 6;
inline constexpr int kDownloadFrameSize = 125;
inline constexpr int kDownloadPoints = 20;
inline constexpr int kStatusReplySize = 10;
inline constexpr int kShortReplyTimeout = 2;  // seconds
inline constexpr int kDataReplyTimeout = 3;   // seconds

// Command codes.
inline constexpr uint8_t kMeasureCommand = 5;
inline constexpr uint8_t kStatusQuery = 6;
inline constexpr uint8_t kRangeCommand = 8;
inline constexpr uint8_t kReadCommand = 9;

// Answers to the status query.
inline constexpr int kBoxAbsent = 0;
inline constexpr int kBoxBalanced = 1;
inline constexpr int kBoxUnbalanced = 8;
inline constexpr int kBoxError = 15;

// Data reply flag bits.
inline constexpr uint8_t kFlagOverflow = 0x08;
inline constexpr uint8_t kFlagNegative = 0x10;
inline constexpr uint8_t kFlagUnbalanced = 0x20;

// Parser results.
inline constexpr int kReplyAccepted = 0;
inline constexpr int kReplyWrongHeader = -1;
inline constexpr int kReplyWrongStatus = -2;
inline constexpr int kReplyWrongEnd = -4;
// -(301 + j): the point number of point j is wrong.
[[nodiscard]] constexpr int ReplyWrongPoint(int j) {
    return -(301 + j);
}

// The header byte of box jh (0..15): 0x70 + jh, 0x54 for box 15.
[[nodiscard]] constexpr uint8_t HeaderByte(int jh) {
    return jh == 15 ? kBox15Header : static_cast<uint8_t>(0x70 + jh);
}
// Length of the data reply to a read of n points.
[[nodiscard]] constexpr int DataReplySize(int n) {
    return 7 * n + 4;
}

// An addressed command frame; 6, or 0 and nothing built when jh is outside 0..15.
// Parameters are cut to 8 bits.
int BuildFrame(SerialLink& link, int jh, int code, int p1, int p2, int p3);
// ClearReply, then BuildFrame.
int BuildClearedFrame(SerialLink& link, int jh, int code, int p1, int p2, int p3);
// A frame to all boxes (header 0x55), which none answers; 6.
int BuildBroadcast(SerialLink& link, int code, int p1, int p2, int p3);
// The 125-byte balance download frame of box jh from its record; 125.
int BuildDownloadFrame(SerialLink& link, int jh, const BoxParams& box);

// Remote work: the single byte 0x20.
void SwitchWorkStatusToAuto(SerialLink& link);
// Local work: the single byte 0x0C, three times, 10 ms apart.
void SwitchWorkStatusToManual(SerialLink& link);

// One status query of box jh: 1, 8 or 15 as the box answered, 0 for no or another answer.
[[nodiscard]] int QueryBoxState(SerialLink& link, int jh);

// Reads a balance reply of box jh (record box) from the aligned buffer into box's
// Unbalanced and BalanceValue and into the block's readings. A reading beyond the 16-bit
// range is kept in the block, clamped in BalanceValue and marks the point unbalanced.
[[nodiscard]] int ParseBalanceReply(const ReplyBuffer& reply, int jh, BoxParams& box,
                                    SampleBlock& block);
// Reads a data reply relative to the balance values into the block's readings.
[[nodiscard]] int ParseSampleReply(const ReplyBuffer& reply, const BoxParams& box,
                                   SampleBlock& block);

// Milliseconds to wait after a measure command for n points: 5000 / 60 per point, rounded.
[[nodiscard]] int SettleTime(int n);

}  // namespace zt
