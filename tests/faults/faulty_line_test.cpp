// Sampling over a faulty line on a real pseudo-terminal: the program's serial port and
// clock against zt4610-boxsim's faults. A few passes of two boxes each, so the folder's
// runs stay within a couple of minutes although every lost reply costs its 3 s time-out.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include "data_reply.h"
#include "line_run.h"
#include "link/protocol.h"

namespace zt::faults {
namespace {

const QString kTransferError0 = QStringLiteral("1号机传送采样数据错误\r 错误代码：4");
const QString kTransferError1 = QStringLiteral("2号机传送采样数据错误\r 错误代码：4");
const QString kCommError1 = QStringLiteral("2号机箱通讯出错!");

// Box jh's data reply as it goes over the wire.
QString DataReplyHex(int jh) {
    sim::Readings own{};
    for (int p = 0; p < 10; ++p)
        own[static_cast<size_t>(p)] = OwnReading(jh, p);
    return QString::fromLatin1(DataReplyOf(jh, own).toHex());
}

struct LineCase {
    const char* name;
    QStringList options;  // zt4610-boxsim's, besides the two boxes 0 and 1
    int passes;           // of a timed run; 0: one single pass
    QStringList messages;
    QList<QList<int>> unreliable;  // per pass, the boxes (1-based) reported unreliable
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultyLine : public LineRun, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FaultyLine, PassesAreStoredWholeAndProblemsReported) {
    const LineCase& c = GetParam();
    Serve({0, 1}, c.options);
    Connect({0, 1});

    (void)Sample(c.passes);

    ExpectSoundEnd();
    // A timed run lists its problems and goes on; a single pass shows them in boxes.
    if (c.passes > 0) {
        EXPECT_EQ(panel.NoticeTexts(), c.messages);
        EXPECT_TRUE(panel.messages.empty());
    } else {
        EXPECT_EQ(panel.MessageTexts(), c.messages);
    }
    ASSERT_EQ(panel.passes.size(), c.unreliable.size());
    const std::vector<SampleBlockArray> stored = StoredSamples();
    ASSERT_EQ(stored.size(), c.unreliable.size());
    for (size_t n = 0; n < stored.size(); ++n) {
        EXPECT_EQ(panel.passes[n].unreliableBoxes, c.unreliable[n]) << "pass " << n + 1;
        for (const int jh : working) {
            const SampleBlock& b = stored[n][static_cast<size_t>(jh)];
            const bool failed = c.unreliable[n].contains(jh + 1);
            // A failed transfer is marked in the file; a timed pass stores a good mean
            // under the description and the pass number.
            const QString note = failed         ? QStringLiteral("(数据不可靠)")
                                 : c.passes > 0 ? QStringLiteral("加载-%1").arg(n + 1)
                                                : QStringLiteral("加载");
            EXPECT_EQ(b.SampleNote.text(), note) << "pass " << n + 1 << " box " << jh + 1;
            // A box whose transfer went well holds its own readings.
            if (!failed) {
                EXPECT_TRUE(HoldsReadingsOf(b, jh)) << "pass " << n + 1 << " box " << jh + 1;
            }
        }
    }
}

const LineCase kLineCases[] = {
    // Foreign bytes before every reply, among them the other box's header, a status 3 and
    // an end byte: the replies are found behind them.
    {"ForeignBytesBeforeEveryReply",
     {"--fault", "0:junk-before=00ff557f71030d0a", "--fault", "1:junk-before=7003ffff7f00"},
     3,
     {},
     {{}, {}, {}}},
    // Every third data reply is cut short (box 1's never arrives at all): one retry each.
    {"OneShortReplyInThree",
     {"--fault", "0:short=30,every=3,data-only", "--fault", "1:short=0,every=3,data-only"},
     3,
     {},
     {{}, {}, {}}},
    // Box 0 gets two replies wrong and then one right; box 1 never gets its end byte right.
    {"WrongEndByteTimed",
     {"--fault", "0:bad-end,count=2,data-only", "--fault", "1:bad-end,data-only"},
     2,
     {kTransferError1, kTransferError1},
     {{2}, {2}}},
    {"WrongEndByteSinglePass",
     {"--fault", "1:bad-end,data-only"},
     0,
     {kTransferError1, kCommError1},
     {{2}}},
    // Box 1 falls silent after its first pass, while box 0 says each reply twice, the
    // second time late enough to arrive while the program waits for box 1.
    {"BoxFallsSilentBesideOneThatRepeatsItself",
     {"--fault", "1:silent-after=1", "--fault",
      "0:data-only,junk-after=" + DataReplyHex(0) + "@400"},
     2,
     {kTransferError1},
     {{}, {2}}},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultyLine, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

class NoisyLine : public LineRun {};

TEST_F(NoisyLine, RandomNoiseCostsRetriesButNoWrongBox) {
    Serve({0, 1}, {"--noise", "0.1:3"});
    Connect({0, 1});

    (void)Sample(3);

    ExpectSoundEnd();
    EXPECT_EQ(panel.passes.size(), 3u);
    // One byte in ten is replaced: some replies lose their header or end byte and are
    // asked for again (the seed makes it the same run every time).
    EXPECT_GT(sim->LogLines().filter(QStringLiteral(" read 1..10")).size(), 6);
    const QRegularExpression transferError(
        QStringLiteral("^[12]号机传送采样数据错误\r 错误代码：\\d+$"));
    EXPECT_TRUE(panel.messages.empty());
    for (const QString& text : panel.NoticeTexts())
        EXPECT_TRUE(transferError.match(text).hasMatch()) << text.toStdString();
}

double ProcessorSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class VanishingLine : public LineRun {};

// The port on its own: a device that went away is let go of, and taken up again by the
// first exchange after it came back, without the operator reopening the port.
TEST_F(VanishingLine, PortTakesTheDeviceUpAgainByItself) {
    Serve({0});
    Connect({0});
    EXPECT_EQ(QueryBoxState(*link, 0), kBoxBalanced);
    Vanish();
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ProcessorSeconds();
    EXPECT_EQ(QueryBoxState(*link, 0), kBoxAbsent);
    EXPECT_EQ(QueryBoxState(*link, 0), kBoxAbsent);  // still gone: the port does not open
    const double cpu = ProcessorSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.5 * static_cast<double>(wall.elapsed()) / 1000) << cpu;

    Serve({0});
    EXPECT_EQ(QueryBoxState(*link, 0), kBoxBalanced);
    EXPECT_TRUE(ctx.LinkOpen);
    EXPECT_TRUE(panel.messages.empty());
}

// The simulator exits while the program reads box 1 in the second pass and comes back a
// moment later at the same path, as a USB adapter pulled out and plugged in again does.
TEST_F(VanishingLine, DeviceGoneDuringAPassAndBackAgain) {
    Serve({0, 1});
    Connect({0, 1});
    int reads = 0;
    panel.onStatusText = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("正在传送1号机采集数据")) || ++reads != 2) return;
        Vanish();
        QTimer::singleShot(1500, [&] { Serve({0, 1}); });
    };
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ProcessorSeconds();

    (void)Sample(4);

    const double cpu = ProcessorSeconds() - cpuBefore;
    ExpectSoundEnd();
    // While the device was gone the port was let go of, not polled in a loop: the run
    // spends most of its time asleep (a spinning wait takes all of it).
    EXPECT_LT(cpu, 0.5 * static_cast<double>(wall.elapsed()) / 1000) << cpu;
    ASSERT_EQ(panel.passes.size(), 4u);
    const std::vector<SampleBlockArray> stored = StoredSamples();
    ASSERT_EQ(stored.size(), 4u);
    for (const int jh : working) {
        EXPECT_TRUE(HoldsReadingsOf(stored[0][static_cast<size_t>(jh)], jh));
        // The line that came back has measured nothing of the second pass yet.
        const SampleBlock& second = stored[1][static_cast<size_t>(jh)];
        EXPECT_TRUE(HoldsReadingsOf(second, jh) || HoldsZeros(second)) << jh;
        // From the third pass on the port has been opened again by itself.
        EXPECT_TRUE(HoldsReadingsOf(stored[2][static_cast<size_t>(jh)], jh)) << jh;
        EXPECT_TRUE(HoldsReadingsOf(stored[3][static_cast<size_t>(jh)], jh)) << jh;
    }
    EXPECT_TRUE(panel.passes[2].unreliableBoxes.isEmpty());
    EXPECT_TRUE(panel.passes[3].unreliableBoxes.isEmpty());
    // Problems while it was gone are listed in the system's words only, and the frames
    // that found no device are said once per pass.
    EXPECT_TRUE(panel.messages.empty());
    const QString sendFailure =
        QStringLiteral("命令无法发送到通讯端口，机箱未收到本次操作的命令:\r") + linkPath +
        QStringLiteral(": ");
    for (const QString& text : panel.NoticeTexts())
        EXPECT_TRUE(text == kTransferError0 || text == kTransferError1 ||
                    text.startsWith(sendFailure))
            << text.toStdString();
}

}  // namespace
}  // namespace zt::faults
