// The simulated line: what the boxes answer, what commands do to them, the faults.
#include "sim/box_line.h"

#include <gtest/gtest.h>

namespace zt::sim {
namespace {

// Feeds raw command bytes to a BoxLine holding SimBox objects and checks the reply bytes, the
// state of the boxes and the decoded log. Send carries most of the traffic: it hands one frame to
// the line and drains what the line answers, so a test reads as command, reply, state. A box
// collects its settings first (readings, flags, faults), and a measure command then has to come
// before a data request. Tests about timing call Receive and TakeOutput themselves, because
// draining through Send hides when each byte is due.
QByteArray Hex(const char* h) {
    return QByteArray::fromHex(h);
}

// Draining up to INT64_MAX returns output scheduled for any later time, so latency and pacing
// don't matter to callers. atUs matters only where the gap between two frames does, as with a
// frame that was cut short.
QByteArray Send(BoxLine& line, const QByteArray& bytes, int64_t atUs = 0) {
    line.Receive(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                           static_cast<size_t>(bytes.size())),
                 atUs);
    return line.TakeOutput(INT64_MAX);
}

TEST(BoxLineTest, StatusAndAcknowledgements) {
    BoxLine line;
    line.AddBox(15, BoxState::Unbalanced);
    // Six bytes go out: the header 0x54 of box 15, code 06, points 1 to 60 (0x3c), 03 and the end
    // byte 7f. Ten come back: header, state, seven zeros, end byte. This unbalanced box reports
    // 08, while the default box in ReplyFaults reports 01.
    EXPECT_EQ(Send(line, Hex("5406013c037f")).toHex(), QByteArray("540800000000000000"
                                                                  "7f"));
    // The acknowledgement repeats the command bytes 08 02 09 03 after the header and is filled
    // with zeros to the same ten bytes.
    EXPECT_EQ(Send(line, Hex("5408020903"
                             "7f"))
                  .toHex(),
              QByteArray("540802090300000000"
                         "7f"));
    EXPECT_EQ(line.Box(15).RangeFirst(), 2);
    EXPECT_EQ(line.Box(15).RangeLast(), 9);
    // Nobody answers a broadcast, nor a box that is not there.
    EXPECT_TRUE(Send(line, Hex("5505010a037f")).isEmpty());
    // Header 0x70 addresses box 0, which was not added. The line still decodes and logs the frame,
    // marked as having no answer.
    EXPECT_TRUE(Send(line, Hex("7006013c037f")).isEmpty());
    EXPECT_EQ(
        line.DecodedLog(),
        (QStringList{"box 15 status query 1..60 (3), answered", "box 15 range 2..9 (3), answered",
                     "all boxes measure 1..10 (3)", "box 0 status query 1..60 (3), no answer"}));
}

TEST(BoxLineTest, DataReplyByteForByte) {
    BoxLine line;
    SimBox& box = line.AddBox(3);
    // The list index is the point number minus one. The values cover a plain number, a negative
    // one, the largest that five digits hold (99999) and one beyond it (150000).
    box.SetReadings({12345, -67, 0, 99999, 150000, 7, 8, 9, 10, -11});
    box.SetOverflow(2, true);
    box.SetPointUnbalanced(5, true);
    Send(line, Hex("5505010a037f"));  // measure
    const QByteArray r = Send(line, Hex("7309010a037f"));
    // Two leading bytes, seven for each of ten points, one filler and the end byte make 74. The
    // entry of index i therefore starts at 2 + 7 * i, for example 37 for index 5.
    ASSERT_EQ(r.size(), 74);
    EXPECT_EQ(r.left(2), Hex("7303"));
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x00"
    // and "12345" must not touch. The length 7 is given because the zero byte would otherwise end
    // the string.
    EXPECT_EQ(r.mid(2, 7), QByteArray("\x01\x00"
                                      "12345",
                                      7));
    // The sign travels in flag 0x10 and the digits hold the absolute value, so -67 becomes 00067.
    EXPECT_EQ(r.mid(9, 7), QByteArray("\x02\x10"
                                      "00067",
                                      7));
    // Flag 0x08 reports the overflow, and the digits read 99999 although the reading set for this
    // point is 0.
    EXPECT_EQ(r.mid(16, 7), QByteArray("\x03\x08"
                                       "99999",
                                       7));  // overflowed
    // 150000 is cut to 99999 with no flag set, so in the reply it looks like a true 99999.
    EXPECT_EQ(r.mid(30, 7), QByteArray("\x05\x00"
                                       "99999",
                                       7));  // beyond five digits
    EXPECT_EQ(r.mid(37, 2), Hex("0620"));    // cannot be balanced
    EXPECT_EQ(r.mid(65, 7), QByteArray("\x0a\x10"
                                       "00011",
                                       7));
    EXPECT_EQ(static_cast<uint8_t>(r[73]), 0x7F);
    // Part of the range, bare digit values.
    line.SetAsciiDigits(false);
    // One point gives 7 + 4 = 11 bytes. Point 2 is -67 again, now with digits 00 00 00 06 07
    // instead of ASCII characters.
    EXPECT_EQ(Send(line, Hex("7309020203"
                             "7f"))
                  .toHex(),
              QByteArray("73030210000000060700"
                         "7f"));
}

TEST(BoxLineTest, ReadingsQueuedFixedAndPatterned) {
    BoxLine line;
    SimBox& box = line.AddBox(1);
    box.SetPattern(500, 10, 3);
    // Queued readings go before the pattern, whichever was set first, and each measurement uses up
    // one set.
    box.QueueReadings({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const QByteArray measure = Hex("5505010a037f");
    Send(line, measure);
    EXPECT_EQ(box.Measured()[9], 10);
    Send(line, measure);  // queue empty: the pattern, second pass
    // The pattern is base + 10 * index + 3 * pass, with passes counted from 0. The queued
    // measurement was pass 0, so this is pass 1: 500 + 0 + 3 = 503, and index 9 gives 500 + 90 + 3
    // = 593.
    EXPECT_EQ(box.Measured()[0], 503);
    EXPECT_EQ(box.Measured()[9], 593);
    // Fixed readings replace the pattern from here on.
    box.SetReadings({7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    Send(line, measure);
    EXPECT_EQ(box.Measured()[4], 7);
    EXPECT_EQ(box.Passes(), 3);
}

TEST(BoxLineTest, RangeThenMeasureIsABalance) {
    BoxLine line;
    SimBox& box = line.AddBox(2, BoxState::Unbalanced);
    box.SetReadings({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000});
    box.SetPointUnbalanced(1, true);
    Send(line, Hex("5505010a037f"));  // a plain measurement changes nothing
    EXPECT_EQ(box.Balances(), 0);
    EXPECT_EQ(box.State(), BoxState::Unbalanced);
    // The range command arms the box, and the next measurement is then taken as its balance.
    // Without it the same broadcast left the state alone a few lines above.
    Send(line, Hex("7208010a037f"));
    Send(line, Hex("5505010a037f"));
    EXPECT_EQ(box.Balances(), 1);
    EXPECT_EQ(box.State(), BoxState::Balanced);
    EXPECT_EQ(box.BalanceValues()[3], 400);
    EXPECT_TRUE(box.UnbalancedPoints()[1]);
    EXPECT_FALSE(box.UnbalancedPoints()[0]);

    SimBox& stubborn = line.AddBox(4, BoxState::Unbalanced);
    // The balance is still carried out and counted, but the box stays unbalanced, as if balancing
    // had failed.
    stubborn.SetStateAfterBalance(BoxState::Unbalanced);
    Send(line, Hex("7408010a037f"));
    Send(line, Hex("7405010a037f"));  // addressed measure: acknowledged
    EXPECT_EQ(stubborn.Balances(), 1);
    EXPECT_EQ(stubborn.State(), BoxState::Unbalanced);
}

// Builds a 125-byte balance download: header 0x40 + jh, twenty entries of six bytes (flag, then
// five digits), first and last point, 0x7F and the check byte. A nonzero checkFix flips bits of
// the check byte to spoil it.
QByteArray DownloadFrame(int jh, uint8_t checkFix = 0) {
    QByteArray f(125, '\0');
    f[0] = static_cast<char>(0x40 + jh);
    // Each entry starts as unbalanced (0x20), and points 1 and 2 are then overwritten. Point 1
    // takes bytes 1 to 6, so the digits 0 0 3 0 5 put the 3 at index 4 and the 5 at index 6.
    for (int i = 0; i < 20; ++i)
        f[1 + 6 * i] = 0x20;
    f[1] = 0x10;  // point 1: -305
    f[4] = 3;
    f[6] = 5;
    f[7] = 0x00;  // point 2: 12
    f[11] = 1;
    f[12] = 2;
    f[121] = 1;
    f[122] = 10;
    f[123] = 0x7F;
    uint8_t x = 0;
    for (int i = 0; i < 124; ++i)
        x ^= static_cast<uint8_t>(f[i]);
    // The check byte is the XOR of the 124 bytes before it, masked with 0x6F. For box 1 that gives
    // 0x20, and a checkFix of 1 makes it 0x21.
    f[124] = static_cast<char>((x & 0x6F) ^ checkFix);
    return f;
}

TEST(BoxLineTest, BalanceDownload) {
    BoxLine line;
    SimBox& box = line.AddBox(1, BoxState::Unbalanced);
    const QByteArray bad = DownloadFrame(1, 0x01);
    // A wrong check byte means no echo and no change to the box, and the frame is logged as
    // broken.
    EXPECT_TRUE(Send(line, bad).isEmpty());
    EXPECT_EQ(box.Downloads(), 0);
    EXPECT_EQ(line.Log().back().kind, FrameRecord::Kind::Broken);

    const QByteArray good = DownloadFrame(1);
    EXPECT_EQ(Send(line, good), good);  // echoed
    EXPECT_EQ(box.Downloads(), 1);
    EXPECT_EQ(box.State(), BoxState::Balanced);
    EXPECT_EQ(box.BalanceValues()[0], -305);
    EXPECT_EQ(box.BalanceValues()[1], 12);
    EXPECT_FALSE(box.UnbalancedPoints()[0]);
    EXPECT_TRUE(box.UnbalancedPoints()[2]);
    EXPECT_EQ(line.DecodedLog().last(), QStringLiteral("box 1 balance download 1..10, answered"));

    // Without the echo the download still takes effect, so silence alone does not tell the sender
    // that it was lost.
    line.SetEchoDownload(false);
    box.SetStateAfterDownload(BoxState::Unbalanced);
    EXPECT_TRUE(Send(line, good).isEmpty());
    EXPECT_EQ(box.State(), BoxState::Unbalanced);
}

TEST(BoxLineTest, RemoteWorkWhenRequired) {
    BoxLine line;
    line.SetRequireRemote(true);
    line.AddBox(0);
    const QByteArray query = Hex("7006013c037f");
    EXPECT_TRUE(Send(line, query).isEmpty());
    // The byte 0x20 puts the boxes into remote work and has no answer of its own, so the ten bytes
    // are the status reply alone. 0x0c switches back, and the query after it goes unanswered.
    EXPECT_EQ(Send(line, Hex("20") + query).size(), 10);
    EXPECT_TRUE(line.Box(0).Remote());
    EXPECT_TRUE(Send(line, Hex("0c") + query).isEmpty());
}

TEST(BoxLineTest, ReplyFaults) {
    struct Case {
        const char* what;
        ReplyFaults faults;
        QByteArray want;  // hex of the status reply of box 0
    };
    // The expected replies are hex text, two characters to a byte: keeping 4 bytes is left(8), and
    // replacing the last of 10 bytes starts from left(18).
    const QByteArray clean =
        "7001"
        "00000000000000"
        "7f";
    const Case cases[] = {
        {"junk before", {.junkBefore = Hex("0102")}, "0102" + clean},
        {"short", {.keepBytes = 4}, clean.left(8)},
        {"wrong end", {.wrongEndByte = true}, clean.left(18) + "7e"},
        {"data only", {.keepBytes = 4, .dataRepliesOnly = true}, clean},
    };
    for (const Case& c : cases) {
        BoxLine line;
        line.AddBox(0).SetFaults(c.faults);
        EXPECT_EQ(Send(line, Hex("7006013c037f")).toHex(), c.want) << c.what;
    }
}

TEST(BoxLineTest, FaultsForAFewRepliesAndSilenceAfterSome) {
    BoxLine line;
    SimBox& box = line.AddBox(0);
    box.SetFaults({.keepBytes = 0, .count = 2});
    // Replies swallowed by the fault count towards the limit too: two empty and two whole ones
    // make four, then the box falls silent.
    box.SetSilentAfter(4);
    const QByteArray query = Hex("7006013c037f");
    const int sizes[] = {0, 0, 10, 10, 0, 0};
    for (const int size : sizes)
        EXPECT_EQ(Send(line, query).size(), size);
}

TEST(BoxLineTest, JunkAfterAReplyComesLater) {
    BoxLine line;
    line.SetPacing(false);
    // The delay is in milliseconds but the line runs in microseconds, so the junk is due at
    // 300'000. With pacing off, the reply itself is due at once.
    line.AddBox(0).SetFaults({.junkAfter = Hex("eeee"), .junkAfterDelayMs = 300});
    line.Receive(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("\x70\x06\x01\x3c\x03\x7f"), 6),
        0);
    EXPECT_EQ(line.TakeOutput(0).size(), 10);
    EXPECT_EQ(line.NextOutputUs(), 300'000);
    EXPECT_TRUE(line.TakeOutput(299'999).isEmpty());
    EXPECT_EQ(line.TakeOutput(300'000), Hex("eeee"));
}

TEST(BoxLineTest, NoiseIsRepeatableWithItsSeed) {
    auto noisy = [](uint32_t seed) {
        BoxLine line;
        line.AddBox(0);
        line.SetNoise(0.5, seed);
        QByteArray all;
        for (int i = 0; i < 8; ++i)
            all += Send(line, Hex("7006013c037f"));
        return all;
    };
    EXPECT_EQ(noisy(7), noisy(7));
    EXPECT_NE(noisy(7), noisy(8));
    // Eight replies of ten bytes: noise changes bytes but leaves their number alone.
    EXPECT_EQ(noisy(7).size(), 80);
}

TEST(BoxLineTest, PacingAtTheLineSpeed) {
    BoxLine line;
    line.SetPacing(true);
    line.SetLatencyUs(2000);
    line.AddBox(0);
    line.Receive(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("\x70\x06\x01\x3c\x03\x7f"), 6),
        1000);
    const int64_t frameEnd = 1000 + 6 * kByteTimeUs;
    EXPECT_EQ(line.SendDoneUs(), frameEnd);
    // A byte is available once it has fully crossed the line. The first is therefore due one byte
    // time after the latency ends, and the tenth after ten.
    EXPECT_EQ(line.NextOutputUs(), frameEnd + 2000 + kByteTimeUs);
    EXPECT_EQ(line.LastOutputUs(), frameEnd + 2000 + 10 * kByteTimeUs);
    EXPECT_EQ(line.TakeOutput(frameEnd + 2000 + 3 * kByteTimeUs).size(), 3);
}

TEST(BoxLineTest, ForeignAndBrokenFramesAreLogged) {
    BoxLine line;
    line.AddBox(0);
    Send(line, Hex("0102"), 0);
    // The next frame comes 499 ms later. By then the three bytes have been dropped, so they are
    // not joined to its start.
    Send(line, Hex("700601"), 1000);           // cut short ...
    Send(line, Hex("7006013c037f"), 500'000);  // ... and given up before the next frame
    Send(line, Hex("700601020304"), 600'000);  // no end byte
    EXPECT_EQ(line.DecodedLog(), (QStringList{"foreign bytes 01 02", "broken frame 70 06 01",
                                              "box 0 status query 1..60 (3), answered",
                                              "broken frame 70 06 01 02 03 04"}));
}

}  // namespace
}  // namespace zt::sim
