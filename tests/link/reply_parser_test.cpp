// Reading balance and data replies from the aligned buffer.
#include <gtest/gtest.h>

#include <vector>

#include "link/protocol.h"
#include "link/serial_link.h"
#include "model/box_table.h"

namespace zt {
namespace {

// Builds box replies byte by byte and checks what ParseBalanceReply and ParseSampleReply make of
// them. Plain turns values into Point entries, Ascii spells their digits, and Reply lays the
// entries out in the aligned buffer that both parsers read. The fixture supplies a BoxParams with
// a three-point range and a SampleBlock for the readings. A balance reply is checked strictly and
// writes the balance values and unbalanced marks; a sample reply is checked by its end byte and
// gives readings relative to those balance values.
struct Point {
    int number;  // as sent: point index + 1
    uint8_t flags;
    std::array<uint8_t, 5> digits;
};

// A reply laid out as the boxes send it: header, status, seven bytes per point, one byte
// nobody reads, the end byte.
ReplyBuffer Reply(uint8_t header, uint8_t status, const std::vector<Point>& points,
                  uint8_t end = 0x7F) {
    // One reply takes 7n + 4 bytes, so three points end at index 24 and ten at index 73. The
    // parsers look for the end byte at the place that follows from the box's range, so the points
    // given here must match that range.
    ReplyBuffer r;
    size_t i = 0;
    r.Aligned[i++] = header;
    r.Aligned[i++] = status;
    for (const Point& p : points) {
        r.Aligned[i++] = static_cast<uint8_t>(p.number);
        r.Aligned[i++] = p.flags;
        for (const uint8_t d : p.digits)
            r.Aligned[i++] = d;
    }
    r.Aligned[i++] = 0;
    r.Aligned[i] = end;
    return r;
}

// Fills the digits from the right, so 55 becomes 00055, and digits above the fifth are lost. The
// value must not be negative, since the remainder would then give characters below '0'; Plain
// passes the absolute value.
std::array<uint8_t, 5> Ascii(int v) {
    std::array<uint8_t, 5> d{};
    for (int k = 4; k >= 0; --k, v /= 10)
        d[static_cast<size_t>(k)] = static_cast<uint8_t>('0' + v % 10);
    return d;
}

// Points first..last with the given values and no flags.
std::vector<Point> Plain(int first, const std::vector<int>& values) {
    // first is a point index counted from 0, while the number sent is one higher. A negative value
    // gets flag 0x10, so -99999 travels as 0x10 and 99999.
    std::vector<Point> pts;
    for (size_t i = 0; i < values.size(); ++i)
        pts.push_back({first + static_cast<int>(i) + 1, uint8_t(values[i] < 0 ? 0x10 : 0),
                       Ascii(std::abs(values[i]))});
    return pts;
}

class ParserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BoxRecords table{};
        SetDefaultParams(table);
        box = table[2];
        // Both ends of the range are included, so 0 to 2 is three points.
        box.FirstPoint = 0;
        box.LastPoint = 2;
        // -7 occurs in no reply here, so a balance value that still reads -7 was not written.
        box.BalanceValue.fill(-7);
    }
    BoxParams box;
    SampleBlock block;
};

TEST_F(ParserTest, BalanceReplyValuesAndFlags) {
    // 0x10 marks a negative value and 0x20 a point that could not be balanced. The digits 0x30 to
    // 0x34 and 0x00 to 0x04 both read as 01234, giving -1234 twice.
    const ReplyBuffer r =
        Reply(0x72, 3,
              {{1, 0x10, {0x30, 0x31, 0x32, 0x33, 0x34}},  // ASCII digits
               {2, 0x10, {0x00, 0x01, 0x02, 0x03, 0x04}},  // bare digits read the same
               {3, 0x20, Ascii(55)}});                     // not balanced, value kept
    ASSERT_EQ(ParseBalanceReply(r, 2, box, block), kReplyAccepted);
    EXPECT_EQ(box.BalanceValue[0], -1234);
    EXPECT_EQ(box.BalanceValue[1], -1234);
    EXPECT_EQ(box.BalanceValue[2], 55);
    EXPECT_EQ(block.Readings[0], -1234.0f);
    EXPECT_EQ(block.Readings[2], 55.0f);
    EXPECT_EQ(box.Unbalanced[0], 0);
    EXPECT_EQ(box.Unbalanced[1], 0);
    EXPECT_EQ(box.Unbalanced[2], 1);
    // Points outside the range are marked unbalanced.
    for (int j = 3; j < 60; ++j)
        EXPECT_EQ(box.Unbalanced[static_cast<size_t>(j)], 1) << j;
}

TEST_F(ParserTest, BalanceOverflowKeepsTheOldBalanceValue) {
    auto pts = Plain(0, {10, 20, 30});
    // 0x28 combines not balanced (0x20) with overflow (0x08). The overflow decides: the reading
    // becomes the overflow mark, and the 20 in the digits is not stored as a balance value.
    pts[1].flags = 0x28;
    ASSERT_EQ(ParseBalanceReply(Reply(0x72, 3, pts), 2, box, block), kReplyAccepted);
    EXPECT_EQ(block.Readings[1], kOverflowMark);
    EXPECT_EQ(box.Unbalanced[1], 1);
    EXPECT_EQ(box.BalanceValue[1], -7);
    EXPECT_EQ(box.BalanceValue[2], 30);
}

TEST_F(ParserTest, BalanceBeyondSixteenBitsIsClampedAndUnbalanced) {
    // Balance values are limited to -32768..32767, although five digits reach 99999. A clamped
    // value would falsify later differences, so its point is marked unbalanced as well, while the
    // reading keeps the full 40000.
    ASSERT_EQ(ParseBalanceReply(Reply(0x72, 3, Plain(0, {40000, -99999, 32767})), 2, box, block),
              kReplyAccepted);
    EXPECT_EQ(box.BalanceValue[0], 32767);
    EXPECT_EQ(box.BalanceValue[1], -32768);
    EXPECT_EQ(box.BalanceValue[2], 32767);
    EXPECT_EQ(box.Unbalanced[0], 1);
    EXPECT_EQ(box.Unbalanced[1], 1);
    EXPECT_EQ(box.Unbalanced[2], 0);         // the largest value that fits is fine
    EXPECT_EQ(block.Readings[0], 40000.0f);  // the reading is what the box measured
}

TEST_F(ParserTest, BalanceRejections) {
    struct Case {
        const char* what;
        ReplyBuffer reply;
        int jh;
        int code;
        // Points are stored while the reply is being read, so a rejected reply can leave its mark
        // on the box. A wrong number at index 1 leaves point 0 stored, and a wrong end byte, found
        // last, leaves all three.
        int storedUpTo;  // points before this one were stored
    };
    auto badPoint = Plain(0, {1, 2, 3});
    badPoint[1].number = 7;
    const Case cases[] = {
        {"foreign header", Reply(0x73, 3, Plain(0, {1, 2, 3})), 2, kReplyWrongHeader, 0},
        {"status not 3", Reply(0x72, 1, Plain(0, {1, 2, 3})), 2, kReplyWrongStatus, 0},
        {"wrong point number", Reply(0x72, 3, badPoint), 2, ReplyWrongPoint(1), 1},
        {"wrong end byte", Reply(0x72, 3, Plain(0, {1, 2, 3}), 0x00), 2, kReplyWrongEnd, 3},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, so that marks left by one rejected reply don't show up
        // in the next.
        BoxParams b = box;
        EXPECT_EQ(ParseBalanceReply(c.reply, c.jh, b, block), c.code) << c.what;
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(b.Unbalanced[static_cast<size_t>(j)], j < c.storedUpTo ? 0 : 1)
                << c.what << " point " << j;
    }
}

TEST_F(ParserTest, HeaderOfBoxFifteen) {
    box.FirstPoint = 0;
    box.LastPoint = 0;
    // Box 15 answers with 0x54, outside the 0x70 + jh pattern. The same reply is foreign to box
    // 14, whose header is 0x7E.
    EXPECT_EQ(ParseBalanceReply(Reply(0x54, 3, Plain(0, {5})), 15, box, block), kReplyAccepted);
    EXPECT_EQ(ParseBalanceReply(Reply(0x54, 3, Plain(0, {5})), 14, box, block), kReplyWrongHeader);
}

TEST_F(ParserTest, PointNumbersFollowTheRange) {
    box.FirstPoint = 4;
    box.LastPoint = 5;
    ASSERT_EQ(ParseBalanceReply(Reply(0x72, 3, Plain(4, {44, 55})), 2, box, block), kReplyAccepted);
    EXPECT_EQ(box.BalanceValue[4], 44);
    EXPECT_EQ(box.BalanceValue[5], 55);
    EXPECT_EQ(box.BalanceValue[0], -7);
    // The range starts at index 4, so the first number expected is 5. The reply brings 1, and the
    // code returned names index 4.
    EXPECT_EQ(ParseBalanceReply(Reply(0x72, 3, Plain(0, {44, 55})), 2, box, block),
              ReplyWrongPoint(4));
}

TEST_F(ParserTest, SampleReplyDeadBand) {
    // The reading is raw minus the balance value of 100, with small differences damped. Up to 2
    // either way gives 0, 3 to 5 moves 2 towards zero (105 gives 5, then 3; 97 gives -3, then -1),
    // and from 6 on the difference stays whole (106 gives 6).
    const std::pair<int, int> cases[] = {{102, 0}, {98, 0},  {104, 2}, {105, 3}, {106, 6},
                                         {97, -1}, {95, -3}, {94, -6}, {100, 0}, {-100, -200}};
    box.FirstPoint = 0;
    box.LastPoint = 0;
    box.BalanceValue[0] = 100;
    for (const auto& [raw, reading] : cases) {
        ASSERT_EQ(ParseSampleReply(Reply(0x72, 3, Plain(0, {raw})), box, block), kReplyAccepted);
        EXPECT_EQ(block.Readings[0], static_cast<float>(reading)) << raw;
    }
}

TEST_F(ParserTest, SampleReplyOverflowAndWhatItIgnores) {
    auto pts = Plain(0, {10, 20, 30});
    pts[0].flags = 0x08;
    pts[1].flags = 0x20;  // not looked at when sampling
    pts[2].number = 9;    // not checked when sampling
    // With balance values of 0 the readings equal the raw values, as 20 and 30 lie beyond the
    // damped differences.
    box.BalanceValue.fill(0);
    block.Readings[3] = 123;  // outside the range: untouched
    // Header 0x10 and status 0 would fail the balance parser; the sample parser accepts them, so
    // the caller must know which box is answering.
    ASSERT_EQ(ParseSampleReply(Reply(0x10, 0, pts), box, block), kReplyAccepted);
    EXPECT_EQ(block.Readings[0], kOverflowMark);
    EXPECT_EQ(block.Readings[1], 20.0f);
    EXPECT_EQ(block.Readings[2], 30.0f);
    EXPECT_EQ(block.Readings[3], 123.0f);
}

TEST_F(ParserTest, ShortTenPointReplyIsRejectedForItsEndByte) {
    box.LastPoint = 9;
    box.BalanceValue.fill(0);
    ReplyBuffer r = Reply(0x72, 3, Plain(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(r.Aligned[73], 0x7F);  // 7n + 4 = 74 bytes
    // Bytes 70 and 71 are the last two digits of point 10, 72 is the filler and 73 the end byte.
    // The point numbers stay intact and zeroed digits still read as digits, so the missing end
    // byte is the one sign that the reply was cut.
    for (size_t i = 70; i < 74; ++i)
        r.Aligned[i] = 0;  // only 70 bytes came
    EXPECT_EQ(ParseSampleReply(r, box, block), kReplyWrongEnd);
    EXPECT_EQ(ParseBalanceReply(r, 2, box, block), kReplyWrongEnd);
}

TEST_F(ParserTest, DamagedRangeReadsNothing) {
    // A range that runs backwards or leaves the 60 points is refused before any point is read,
    // with the same code as a wrong end byte. The readings filled with 1 show that nothing was
    // written.
    box.FirstPoint = 5;
    box.LastPoint = 2;
    block.Readings.fill(1);
    EXPECT_EQ(ParseSampleReply(Reply(0x72, 3, Plain(0, {1})), box, block), kReplyWrongEnd);
    box.FirstPoint = -3;
    box.LastPoint = 70;
    EXPECT_EQ(ParseBalanceReply(Reply(0x72, 3, Plain(0, {1})), 2, box, block), kReplyWrongEnd);
    for (const float v : block.Readings)
        EXPECT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace zt
