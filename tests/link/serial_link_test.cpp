// The link over the simulated line: waiting for replies, the buffers, aligning.
#include <gtest/gtest.h>

#include "link/protocol.h"
#include "link_fixture.h"

namespace zt {
namespace {

class SerialLinkTest : public LinkFixture {};

int64_t CeilMs(int64_t us) {
    return (us + 999) / 1000;
}

TEST_F(SerialLinkTest, NothingConnectedTimesOutWithZeroedBuffers) {
    line.SetPacing(false);
    line.Inject(QByteArray(1100, '\xAA'), 0);  // a previous babbling reply
    ASSERT_EQ(link.ReceiveReply(10, 2), kRawReplySize);
    const int64_t start = clock.MonotonicMs();
    EXPECT_EQ(link.ReceiveReply(10, 2), 0);
    EXPECT_EQ(clock.MonotonicMs() - start, 2000);
    for (const uint8_t b : link.Reply().Raw)
        ASSERT_EQ(b, 0);
    for (const uint8_t b : link.Reply().Aligned)
        ASSERT_EQ(b, 0);
}

TEST_F(SerialLinkTest, ReturnsAsSoonAsTheReplyIsThere) {
    line.AddBox(0);
    ASSERT_EQ(BuildFrame(link, 0, kStatusQuery, 1, 60, 3), 6);
    link.SendFrame(6);
    // Sending six bytes at the line speed is waited out by SendFrame.
    EXPECT_EQ(clock.MonotonicMs(), CeilMs(6 * sim::kByteTimeUs));
    EXPECT_EQ(link.ReceiveReply(10, 2), 10);
    EXPECT_EQ(clock.MonotonicMs(), CeilMs(16 * sim::kByteTimeUs));
    EXPECT_EQ(link.Reply().Raw[0], 0x70);
}

TEST_F(SerialLinkTest, WaitIsWokenByArrivingBytesNotSpun) {
    line.AddBox(3);
    ASSERT_EQ(BuildFrame(link, 3, kReadCommand, 1, 10, 3), 6);
    link.SendFrame(6);
    const int checksBefore = clock.ConditionChecks();
    ASSERT_EQ(link.ReceiveReply(74, 3), 74);
    // One look when the wait starts and one per arriving byte at most.
    EXPECT_LE(clock.ConditionChecks() - checksBefore, 75);
    const int checksSilent = clock.ConditionChecks();
    EXPECT_EQ(link.ReceiveReply(10, 2), 0);
    EXPECT_LE(clock.ConditionChecks() - checksSilent, 2);
}

TEST_F(SerialLinkTest, ForeignBytesInFrontDoNotCutTheReplyShort) {
    line.AddBox(2).SetFaults({.junkBefore = QByteArray(13, '\x13')});
    ASSERT_EQ(BuildFrame(link, 2, kStatusQuery, 1, 60, 3), 6);
    link.SendFrame(6);
    const int count = link.ReceiveReply(10, 2, 2);
    EXPECT_EQ(count, 23);
    // It waited for the reply's last byte, not for the tenth byte of the line.
    EXPECT_EQ(clock.MonotonicMs(), CeilMs(29 * sim::kByteTimeUs));
    ASSERT_EQ(link.AlignReply(2, count), 10);
    EXPECT_EQ(link.Reply().Aligned[0], 0x72);
    EXPECT_EQ(link.Reply().Aligned[1], 1);
    EXPECT_EQ(link.Reply().Aligned[9], kEndOfFrame);
}

TEST_F(SerialLinkTest, BytesStillArrivingAreDrainedBeforeTheNextFrame) {
    line.AddBox(0);
    // Twenty stray bytes on their way at line speed; a few are there when the frame is due.
    line.Inject(QByteArray(20, '\x33'), 0);
    clock.Pause(50);
    ASSERT_EQ(BuildFrame(link, 0, kStatusQuery, 1, 60, 3), 6);
    link.SendFrame(6);
    // The frame left only after the last stray byte and a quiet gap.
    EXPECT_GE(line.Log().back().atUs, 20 * sim::kByteTimeUs + 50'000);
    EXPECT_EQ(link.ReceiveReply(10, 2, 0), 10);
    EXPECT_EQ(link.Reply().Raw[0], 0x70);
}

TEST_F(SerialLinkTest, OnACleanLineTheNextFrameGoesOutAtOnce) {
    line.AddBox(0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(BuildFrame(link, 0, kStatusQuery, 1, 60, 3), 6);
        const int64_t before = clock.MonotonicMs();
        link.SendFrame(6);
        EXPECT_EQ(clock.MonotonicMs() - before, CeilMs(6 * sim::kByteTimeUs)) << i;
        ASSERT_EQ(link.ReceiveReply(10, 2, 0), 10);
    }
}

TEST_F(SerialLinkTest, TimeOutIsMonotonicWhateverTheWallClockDoes) {
    const QDateTime wall = clock.Now();
    const std::vector<QDateTime> jumps = {
        wall.addSecs(-3600),                             // set back an hour
        wall.addDays(1),                                 // a day ahead
        QDateTime(wall.date(), QTime(23, 59, 59, 500)),  // just before midnight
    };
    for (const QDateTime& to : jumps) {
        const int64_t start = clock.MonotonicMs();
        clock.AtTime(start + 300, [&] { clock.SetWallClock(to); });
        EXPECT_EQ(link.ReceiveReply(10, 2), 0);
        EXPECT_EQ(clock.MonotonicMs() - start, 2000) << to.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(SerialLinkTest, BabblingLineNeverOverrunsTheBuffers) {
    line.SetPacing(false);  // the whole babble at once
    QByteArray babble(3000, '\0');
    for (int i = 0; i < babble.size(); ++i)
        babble[i] = static_cast<char>(i * 7);
    line.Inject(babble, 0);
    const int count = link.ReceiveReply(74, 3);
    ASSERT_EQ(count, kRawReplySize);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.Reply().Raw.data()), count),
              babble.left(count));
    const int aligned = link.AlignReply(0, count);
    EXPECT_LE(aligned, count);
    EXPECT_EQ(link.AlignReply(0, 5000), link.AlignReply(0, kRawReplySize));
}

TEST_F(SerialLinkTest, AligningOnTheHeaderByte) {
    struct Case {
        int jh;
        const char* arrived;
        int shift;  // -1: no header, left where it is
    };
    const Case cases[] = {
        {1, "0000710301", 2}, {15, "7f54030102", 1},  // box 15 is found by 0x54, not by 0x7F
        {15, "7f7f0301", -1}, {4, "7071720301", -1},
        {0, "70030170", 0},  // the first header byte wins
    };
    for (const Case& c : cases) {
        const QByteArray bytes = QByteArray::fromHex(c.arrived);
        line.Inject(bytes, clock.MonotonicMs() * 1000);
        const int count = link.ReceiveReply(static_cast<int>(bytes.size()), 2);
        ASSERT_EQ(count, bytes.size());
        const int shift = c.shift < 0 ? 0 : c.shift;
        EXPECT_EQ(link.AlignReply(c.jh, count), count - shift) << c.arrived;
        const QByteArray got(reinterpret_cast<const char*>(link.Reply().Aligned.data()),
                             count - shift);
        EXPECT_EQ(got, bytes.mid(shift)) << c.arrived;
        // Nothing of the unshifted copy is left behind the moved reply.
        for (int i = count - shift; i < count; ++i)
            EXPECT_EQ(link.Reply().Aligned[static_cast<size_t>(i)], 0) << c.arrived;
    }
}

TEST_F(SerialLinkTest, InputWaitingBeforeASendIsThrownAway) {
    line.AddBox(2);
    line.Inject(QByteArray::fromHex("72 03 01 00 30 30 7f"), 0);  // looks like a reply
    clock.Advance(10);
    EXPECT_EQ(QueryBoxState(link, 2), kBoxBalanced);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(link.Reply().Raw.data()), 10),
              QByteArray::fromHex("7201"
                                  "00000000000000"
                                  "7f"));
}

TEST_F(SerialLinkTest, ClosedLinkSendsNothingAndWaitsOutItsTimeOut) {
    line.AddBox(0);
    link.CloseLink();
    EXPECT_FALSE(ctx.LinkOpen);
    const int64_t start = clock.MonotonicMs();
    EXPECT_EQ(QueryBoxState(link, 0), kBoxAbsent);
    EXPECT_EQ(clock.MonotonicMs() - start, 2000);
    EXPECT_TRUE(transport.Written().isEmpty());
    EXPECT_TRUE(line.Log().empty());
}

TEST_F(SerialLinkTest, PortThatWillNotOpen) {
    link.CloseLink();
    transport.SetOpenFails(true);
    ctx.ComPortNo = 7;
    EXPECT_FALSE(link.OpenPort());
    EXPECT_FALSE(ctx.LinkOpen);
    EXPECT_EQ(transport.SelectedPort(), 7);
    EXPECT_TRUE(link.OpenFailureHint().isEmpty());
}

TEST_F(SerialLinkTest, QueryAnswers) {
    const std::pair<sim::BoxState, int> cases[] = {
        {sim::BoxState::Balanced, kBoxBalanced},     {sim::BoxState::Unbalanced, kBoxUnbalanced},
        {sim::BoxState::Error, kBoxError},           {sim::BoxState::Silent, kBoxAbsent},
        {static_cast<sim::BoxState>(3), kBoxAbsent},  // any other value counts as no answer
    };
    for (const auto& [state, answer] : cases) {
        line.Box(9).SetState(state);
        EXPECT_EQ(QueryBoxState(link, 9), answer) << static_cast<int>(state);
    }
    // Foreign bytes before the reply are skipped by aligning.
    line.Box(9).SetState(sim::BoxState::Unbalanced);
    line.Box(9).SetFaults({.junkBefore = QByteArray::fromHex("0011")});
    EXPECT_EQ(QueryBoxState(link, 9), kBoxUnbalanced);
}

}  // namespace
}  // namespace zt
