// The frames the PC sends, byte for byte.
#include <gtest/gtest.h>

#include "link/protocol.h"
#include "link_fixture.h"
#include "model/box_table.h"

namespace zt {
namespace {

QByteArray Tx(SerialLink& link, int n) {
    return QByteArray(reinterpret_cast<const char*>(link.TxBuffer().data()), n);
}

class FrameTest : public LinkFixture {};

TEST_F(FrameTest, CommandFrames) {
    struct Case {
        int jh, code, p1, p2, p3;  // jh -1: broadcast
        const char* hex;
    };
    const Case cases[] = {
        {15, 6, 1, 60, 3, "5406013c037f"},  // box 15 has its own header, not 0x7F
        {3, 9, 1, 10, 3, "7309010a037f"},
        {0, 8, 1, 10, 3, "7008010a037f"},
        {14, 5, 2, 7, 3, "7e050207037f"},
        {1, 8, 257, 266, 3, "7108010a037f"},  // parameters are cut to 8 bits
        {-1, 5, 1, 10, 3, "5505010a037f"},
    };
    for (const Case& c : cases) {
        const int n = c.jh < 0 ? BuildBroadcast(link, c.code, c.p1, c.p2, c.p3)
                               : BuildFrame(link, c.jh, c.code, c.p1, c.p2, c.p3);
        ASSERT_EQ(n, 6) << c.hex;
        EXPECT_EQ(Tx(link, 6).toHex(), QByteArray(c.hex));
    }
}

TEST_F(FrameTest, NoFrameForABoxOffTheLine) {
    ASSERT_EQ(BuildFrame(link, 2, 9, 1, 10, 3), 6);
    const QByteArray before = Tx(link, 6);
    EXPECT_EQ(BuildFrame(link, 16, 6, 1, 60, 3), 0);
    EXPECT_EQ(BuildFrame(link, -1, 6, 1, 60, 3), 0);
    EXPECT_EQ(BuildClearedFrame(link, 16, 9, 1, 10, 3), 0);
    EXPECT_EQ(Tx(link, 6), before);
}

TEST_F(FrameTest, ClearedFrameEmptiesTheReplyBuffers) {
    line.Inject(QByteArray(40, 'z'), 0);
    ASSERT_EQ(link.ReceiveReply(40, 2), 40);
    ASSERT_EQ(BuildClearedFrame(link, 0, 9, 1, 10, 3), 6);
    for (const uint8_t b : link.Reply().Raw)
        ASSERT_EQ(b, 0);
    for (const uint8_t b : link.Reply().Aligned)
        ASSERT_EQ(b, 0);
}

BoxParams DownloadBox() {
    BoxRecords table{};
    SetDefaultParams(table);
    BoxParams box = table[1];
    box.FirstPoint = 0;
    box.LastPoint = 9;
    return box;
}

TEST_F(FrameTest, DownloadFrameEntriesAndTail) {
    BoxParams box = DownloadBox();
    box.Unbalanced.fill(1);
    box.Unbalanced[0] = 0;
    box.BalanceValue[0] = 12;
    box.Unbalanced[2] = 0;
    box.BalanceValue[2] = -305;
    box.Unbalanced[3] = 0;
    box.BalanceValue[3] = -32768;
    box.Unbalanced[19] = 0;  // entries run to point 19 whatever the range
    box.BalanceValue[19] = 99;
    box.BalanceValue[1] = 777;  // unbalanced: sent as zeros
    ASSERT_EQ(BuildDownloadFrame(link, 1, box), 125);
    const QByteArray f = Tx(link, 125);
    EXPECT_EQ(f.left(13), QByteArray::fromHex("41000000000102200000000000"));
    EXPECT_EQ(f.mid(13, 6), QByteArray::fromHex("100000030005"));
    EXPECT_EQ(f.mid(19, 6), QByteArray::fromHex("100302070608"));
    EXPECT_EQ(f.mid(115, 6), QByteArray::fromHex("000000000909"));
    EXPECT_EQ(f.mid(121, 3), QByteArray::fromHex("010a7f"));
}

TEST_F(FrameTest, DownloadCheckByteIsTheMaskedXor) {
    // All points unbalanced: twenty 0x20 entries cancel out, leaving
    // 0x40 ^ 0x01 ^ 0x0A ^ 0x7F = 0x34, masked with 0x6F to 0x24.
    BoxParams box = DownloadBox();
    box.Unbalanced.fill(1);
    ASSERT_EQ(BuildDownloadFrame(link, 0, box), 125);
    EXPECT_EQ(link.TxBuffer()[124], 0x24);
    // Box 15 and points 3..8: 0x4F ^ 0x04 ^ 0x09 ^ 0x7F = 0x3D -> 0x2D.
    box.FirstPoint = 3;
    box.LastPoint = 8;
    ASSERT_EQ(BuildDownloadFrame(link, 15, box), 125);
    EXPECT_EQ(link.TxBuffer()[0], 0x4F);
    EXPECT_EQ(link.TxBuffer()[124], 0x2D);
    EXPECT_EQ(BuildDownloadFrame(link, 16, box), 0);
}

TEST_F(FrameTest, WorkSwitchBytes) {
    line.SetPacing(false);  // the pauses between the bytes alone, not their wire time
    SwitchWorkStatusToAuto(link);
    EXPECT_EQ(transport.Written(), QByteArray("\x20"));
    SwitchWorkStatusToManual(link);
    EXPECT_EQ(transport.Written(), QByteArray("\x20\x0C\x0C\x0C"));
    EXPECT_EQ(clock.PausedMs(), 20);  // 10 ms between the three bytes
    EXPECT_FALSE(line.Box(0).Remote());
}

TEST(SettleTimeTest, FiveSecondsPerSixtyPointsRounded) {
    const std::pair<int, int> cases[] = {{10, 833}, {5, 417}, {1, 83},
                                         {0, 0},    {3, 250}, {60, 5000}};
    for (const auto& [n, ms] : cases)
        EXPECT_EQ(SettleTime(n), ms) << n;
}

}  // namespace
}  // namespace zt
