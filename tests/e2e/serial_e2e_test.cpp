// The serial port, the link and the search over a real pseudo-terminal served by
// zt4610-boxsim.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "boxsim_process.h"
#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "measure/discovery.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "sim/recording_panel.h"

namespace zt {
namespace {

// Gives each test its own simulator, context and panel. Transport and link are null until Serve
// has run, so a test calls it before anything else.
class SerialE2E : public ::testing::Test {
  protected:
    // The application must exist before the first fixture object, whose simulator member holds a
    // QProcess.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Serves the line and opens the link on it.
    void Serve(const QStringList& options) {
        ASSERT_TRUE(sim.Start(options));
        transport = SerialTransport::ForDevice(sim.Device());
        link = std::make_unique<SerialLink>(*transport, *clock, ctx);
        ASSERT_TRUE(OpenLink(*link, panel)) << transport->ErrorText().toStdString();
        SetDefaultParams(ctx.BoxTable);
    }
    // The first count bytes as received; the explicit length keeps zero bytes from ending the
    // array. The count is not checked against what arrived, so the tests assert the received
    // length first.
    [[nodiscard]] QByteArray Raw(int count) const {
        return QByteArray(reinterpret_cast<const char*>(link->Reply().Raw.data()), count);
    }

    // Members are destroyed in reverse order: the link goes before the transport, context and
    // clock it was built on, and the simulator that serves the line goes last.
    BoxSimProcess sim;
    std::unique_ptr<Clock> clock = MakeRealClock();
    AppContext ctx;
    RecordingPanel panel;
    std::unique_ptr<SerialTransport> transport;
    std::unique_ptr<SerialLink> link;
};

TEST_F(SerialE2E, SearchFindsTheBoxesItServes) {
    // Every address but one answers, so the search does not wait out fifteen time-outs.
    QStringList options;
    for (int jh = 0; jh < 15; ++jh) {
        const char* state = jh == 5 ? ":unbalanced" : jh == 9 ? ":error" : "";
        options << "--box" << QString::number(jh) + state;
    }
    Serve(options + QStringList{"--require-remote"});
    BoxSession session{ctx, *link, *clock, panel, panel};
    StartupSearch(session);
    // Addresses 0 to 14 would give 0x7FFF; address 9 reports an error and loses bit 0x0200.
    EXPECT_EQ(ctx.BoxMask, 0x7DFFu);
    // Fifteen boxes answer and the one in error does not count. The unbalanced one does.
    EXPECT_EQ(ctx.WorkingBoxCount, 14);
    EXPECT_EQ(ctx.BoxTable[5].NeedBalance, 1);
    EXPECT_EQ(ctx.BoxTable[9].Status, -1);
    // A silent address ends with the same status as a box in error.
    EXPECT_EQ(ctx.BoxTable[15].Status, -1);
    EXPECT_EQ(ctx.BoxTable[14].Status, 1);
    const QStringList log = sim.LogLines();
    EXPECT_EQ(log.count("remote work"), 3);
    EXPECT_TRUE(log.contains("box 15 status query 1..60 (3), no answer"));
}

// Sends all 256 byte values ahead of a real data reply. A terminal that still handled flow control
// or translated line ends would swallow or change some of them.
TEST_F(SerialE2E, ReadReplyArrivesWholeWithEveryByteValue) {
    QByteArray every(256, '\0');
    for (int i = 0; i < 256; ++i)
        every[i] = static_cast<char>(i);
    Serve({"--box", "3", "--readings", "3:0,1,-2,17,19,127,-255,32767,99999,-4660", "--fault",
           "3:data-only,junk-before=" + QString::fromLatin1(every.toHex())});
    // The measure command goes to all boxes as a broadcast, and only the read command after it is
    // addressed to box 3. Both builders return the frame length that SendFrame needs.
    ASSERT_EQ(BuildBroadcast(*link, kMeasureCommand, 1, 10, 3), 6);
    link->SendFrame(6);
    ASSERT_EQ(BuildClearedFrame(*link, 3, kReadCommand, 1, 10, 3), 6);
    link->SendFrame(6);
    // The reply and the bytes before it are taken in as one block, so the length asked for covers
    // both.
    const int want = 256 + DataReplySize(10);
    ASSERT_EQ(link->ReceiveReply(want, 3), want);
    EXPECT_EQ(Raw(256), every);  // 0x00, 0x11, 0x13, 0x7F, 0xFF and all the rest unchanged

    ReplyBuffer reply;
    // Skips the 256 leading bytes, so that the data reply starts at the front of the buffer given
    // to the parser.
    std::copy_n(link->Reply().Raw.begin() + 256, DataReplySize(10), reply.Aligned.begin());
    SampleBlock block;
    BoxParams& box = ctx.BoxTable[3];
    ASSERT_EQ(ParseBalanceReply(reply, 3, box, block), kReplyAccepted);
    // The values include negative ones, the flow control codes 17 and 19, and 99999, which needs
    // more than 16 bits. They are whole numbers small enough for a float to hold exactly, so they
    // can be compared for equality.
    const float values[] = {0, 1, -2, 17, 19, 127, -255, 32767, 99999, -4660};
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(block.Readings[static_cast<size_t>(j)], values[j]) << j;
}

TEST_F(SerialE2E, InputWaitingBeforeASendNeverShowsUpInTheNextReply) {
    // After every reply the box sends what looks like a "not balanced" answer.
    Serve({"--box", "2", "--fault",
           "2:junk-after=72080000000000000"
           "07f@50"});
    // This query gets the true answer; the stray one follows it and is left unread.
    EXPECT_EQ(QueryBoxState(*link, 2), kBoxBalanced);
    clock->Pause(300);              // the stray answer waits in the driver ...
    (void)clock->WaitFor(300, {});  // ... and in the port's own buffer
    // Sent by hand and not through QueryBoxState, so that the raw bytes can be compared. The stray
    // answer is also ten bytes long and differs only in its second byte, 08 against 01, so the
    // length alone would not give it away.
    ASSERT_EQ(BuildFrame(*link, 2, kStatusQuery, 1, 60, 3), 6);
    link->SendFrame(6);
    ASSERT_EQ(link->ReceiveReply(10, 2), 10);
    EXPECT_EQ(Raw(10).toHex(), QByteArray("7201"
                                          "00000000000000"
                                          "7f"));
}

TEST_F(SerialE2E, ClosingAndReopeningThePort) {
    Serve({"--box", "0", "--box", "7:unbalanced"});
    EXPECT_EQ(QueryBoxState(*link, 7), kBoxUnbalanced);

    // While it is open nobody else gets the port.
    auto second = SerialTransport::ForDevice(sim.Device());
    AppContext other;
    SerialLink otherLink(*second, *clock, other);
    EXPECT_FALSE(OpenLink(otherLink, panel));
    EXPECT_EQ(panel.MessageTexts(), QStringList{QStringLiteral("该端口正被使用!")});

    // Box 0 answers whenever the link is open, so finding it absent afterwards can only come from
    // the closed port.
    link->CloseLink();
    EXPECT_FALSE(transport->IsOpen());
    EXPECT_EQ(QueryBoxState(*link, 0), kBoxAbsent);  // closed: nothing goes out
    // Two rounds, to show that a reopened port can be closed and opened again. The last round
    // leaves it closed, which lets the second link in below.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(OpenLink(*link, panel));
        EXPECT_EQ(QueryBoxState(*link, 0), kBoxBalanced) << round;
        EXPECT_EQ(QueryBoxState(*link, 7), kBoxUnbalanced) << round;
        link->CloseLink();
    }
    EXPECT_TRUE(OpenLink(otherLink, panel));
}

TEST_F(SerialE2E, BalanceDownloadGoesThroughByteForByte) {
    Serve({"--box", "1:unbalanced"});
    BoxParams& box = ctx.BoxTable[1];
    box.Unbalanced.fill(0);
    box.Unbalanced[4] = 1;
    // Runs from -9000 to 19 * 1111 - 9000 = 12109, within int16_t, with both signs and varied high
    // and low bytes.
    for (int j = 0; j < 20; ++j)
        box.BalanceValue[static_cast<size_t>(j)] = static_cast<int16_t>(j * 1111 - 9000);
    // The range command goes out before the download, and its reply is read here without being
    // checked.
    ASSERT_EQ(BuildFrame(*link, 1, kRangeCommand, 1, 10, 3), 6);
    link->SendFrame(6);
    (void)link->ReceiveReply(10, 2);
    ASSERT_EQ(BuildDownloadFrame(*link, 1, box), 125);
    // A copy of the frame as sent, to hold against the echo.
    const QByteArray frame(reinterpret_cast<const char*>(link->TxBuffer().data()), 125);
    link->SendFrame(125);
    ASSERT_EQ(link->ReceiveReply(125, 2), 125);
    EXPECT_EQ(Raw(125), frame);  // the box's echo
    // No search has run in this test, so the box is marked as working by hand before the list is
    // built.
    box.Status = 1;
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    BoxSession session{ctx, *link, *clock, panel, panel};
    EXPECT_EQ(CheckBoxStates(session), kBoxBalanced);
    EXPECT_TRUE(sim.LogLines().contains("box 1 balance download 1..10, answered"));
}

TEST(SerialPortE2E, DevicesThatAreNoSerialLine) {
    EnsureCoreApplication();
    const QString missing = QDir::temp().filePath("zt4610-no-such-port");
    QFile::remove(missing);
    // A missing path, a character device that is no terminal, and a directory. Each gets a new
    // context and panel, so exactly one message is expected every time.
    for (const QString& device : {missing, QStringLiteral("/dev/null"), QDir::tempPath()}) {
        auto transport = SerialTransport::ForDevice(device);
        const auto clock = MakeRealClock();
        AppContext ctx;
        SerialLink link(*transport, *clock, ctx);
        RecordingPanel panel;
        EXPECT_FALSE(OpenLink(link, panel)) << device.toStdString();
        EXPECT_FALSE(ctx.LinkOpen);
        EXPECT_FALSE(transport->ErrorText().isEmpty());
        EXPECT_EQ(panel.MessageTexts(), QStringList{QStringLiteral("该端口正被使用!")});
        link.SendFrame(6);  // harmless on a port that is not open
    }
}

// Port n is /dev/ttyS(n-1) by default, and 0 has no device. A mapping given to the transport goes
// first; where it returns an empty name, as for port 3 here, the default applies.
TEST(SerialPortE2E, PortNumbersMapToDevices) {
    EXPECT_EQ(DefaultPortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(DefaultPortDevice(12), QStringLiteral("/dev/ttyS11"));
    EXPECT_TRUE(DefaultPortDevice(0).isEmpty());
    SerialTransport mapped(
        [](int n) { return n == 9 ? QStringLiteral("/dev/ttyUSB0") : QString(); });
    mapped.SelectPort(9);
    EXPECT_EQ(mapped.DeviceName(), QStringLiteral("/dev/ttyUSB0"));
    mapped.SelectPort(3);
    EXPECT_EQ(mapped.DeviceName(), QStringLiteral("/dev/ttyS2"));
}

}  // namespace
}  // namespace zt
