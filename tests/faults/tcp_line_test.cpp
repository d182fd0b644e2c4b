// The program's operations over TCP against zt4610-boxsim --tcp, as against a serial
// device server: the port mapping names tcp://HOST:PORT, the port transport connects,
// and the answers come at line pace. The server closes and comes back in the middle of a
// timed run; no pass may be stored with another box's readings, and the gap must be both
// reported and journalled.
#include <QTimer>
#include <csignal>

#include "../e2e/boxsim_process.h"
#include "../measure/measure_fixture.h"
#include "line_run.h"
#include "link/journal.h"
#include "link/port_transport.h"
#include "measure/balance.h"
#include "measure/discovery.h"
#include "measure/line_thread.h"
#include "measure/sample_command.h"

namespace zt::faults {
namespace {

class TcpLine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ctx.DataFolder = dir.path();
        SetDefaultParams(ctx.BoxTable);
        path = dir.filePath(QStringLiteral("hall.TST"));
        ctx.DefinedFile = path;
        ctx.TestFileName = path;
        ctx.ComPortNo = 3;
        line->ForwardEvents(panel);
    }

    // Boxes 0 and 1 (1 unbalanced), each sending its own readings; on port 0 a free
    // port, else the same one again.
    void Serve(int port = 0) {
        sim = std::make_unique<BoxSimProcess>();
        ASSERT_TRUE(
            sim->Start({"--tcp", QString::number(port), "--box", "0", "--box", "1:unbalanced",
                        "--pattern", "0:1000,10", "--pattern", "1:2000,10"}));
        address = sim->Device();
    }
    [[nodiscard]] int ServerPort() const { return address.section(u':', -1).toInt(); }

    void Run(LineThread::Operation op) { ASSERT_TRUE(line->Run(std::move(op))); }

    [[nodiscard]] QStringList JournalEvents(const QString& event) const {
        QStringList out;
        for (const QString& l : ReadJournal(JournalPathFor(path)))
            if (SplitJournalLine(l).event == event) out << SplitJournalLine(l).details;
        return out;
    }

    QTemporaryDir dir;
    QString path;
    QString address;
    std::unique_ptr<BoxSimProcess> sim;
    std::unique_ptr<Clock> clock = MakeRealClock();
    AppContext ctx;
    MeasurePanel panel;
    // Port 3 is mapped to the server, as the port dialog stores it.
    PortTransport transport{[this](int n) { return n == 3 ? address : QString(); }};
    std::unique_ptr<LineThread> line = std::make_unique<LineThread>(
        ctx, [this]() -> OperatorPanel* { return &panel; }, transport, *clock);
};

TEST_F(TcpLine, SearchBalanceAndATimedRun) {
    Serve();
    panel.portChoice = {true, 3};
    Run([](BoxSession& s) { ASSERT_TRUE(FindBoxes(s)); });
    EXPECT_EQ(ctx.BoxMask, 0x3u);
    EXPECT_TRUE(ctx.BalanceNeeded);

    BalanceResult balanced;
    Run([&](BoxSession& s) { balanced = BalanceCommand(s, BalanceOptions{}); });
    ASSERT_EQ(balanced.outcome, BalanceOutcome::Balanced);
    EXPECT_EQ(balanced.BoxCommError[0], 0);
    EXPECT_EQ(balanced.BoxCommError[1], 0);
    // The balance values came over the connection.
    EXPECT_EQ(ctx.BoxTable[0].BalanceValue[9], OwnReading(0, 9));
    EXPECT_EQ(ctx.BoxTable[1].BalanceValue[0], OwnReading(1, 0));

    ctx.AppState = AppStateCode::Recording;
    Run([&](BoxSession& s) { (void)SampleCommand(s, TimedRequest(2)); });
    ASSERT_EQ(panel.passes.size(), 2u);
    for (const PassReport& p : panel.passes) {
        EXPECT_TRUE(p.stored) << p.passNo;
        EXPECT_TRUE(p.unreliableBoxes.isEmpty()) << p.passNo;
    }
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_TRUE(panel.NoticeTexts().isEmpty());
    EXPECT_EQ(JournalEvents(QStringLiteral("begin")),
              (QStringList{"find-boxes port=COM3 closed", "balance port=COM3 device=" + address,
                           "timed-sampling port=COM3 device=" + address}));
    // Every reply came whole over the connection.
    for (const QString& reply : JournalEvents(QStringLiteral("reply"))) {
        if (JournalValue(reply, QStringLiteral("box")).toInt() > 2) continue;
        EXPECT_FALSE(reply.endsWith(QStringLiteral(" short"))) << reply.toStdString();
    }
}

// The server quits while box 1 is read in the second pass and is back 1.5 s later on the
// same port, as a device server switched off and on again.
TEST_F(TcpLine, AServerThatGoesAndComesBackMidRun) {
    Serve();
    MarkWorking(ctx, {0, 1});
    ctx.AppState = AppStateCode::Recording;
    ASSERT_TRUE(ctx.WriteHeader(ctx).status);
    Run([](BoxSession& s) { ASSERT_TRUE(OpenLink(s.link, s.panel)); });
    int reads = 0;
    const int port = ServerPort();
    panel.onStatusText = [&](const QString& text) {
        if (!text.startsWith(QStringLiteral("正在传送1号机采集数据")) || ++reads != 2) return;
        sim->Stop(SIGKILL);
        QTimer::singleShot(1500, [&, port] { Serve(port); });
    };

    Run([&](BoxSession& s) { (void)SampleCommand(s, TimedRequest(4)); });

    ASSERT_EQ(panel.passes.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        const PassReport& p = panel.passes[static_cast<size_t>(n - 1)];
        ASSERT_TRUE(p.stored) << n;
        AppContext back;
        ASSERT_EQ(ReadTestHeader(back, path), TestFileStatus::Ok);
        back.WorkingBoxCount = BuildWorkingList(back);
        int k = p.sampleNo;
        ASSERT_EQ(ReadSample(back, path, k), SampleReadStatus::Ok);
        for (const int jh : {0, 1}) {
            const SampleBlock& b = back.SampleBlocks[static_cast<size_t>(jh)];
            EXPECT_EQ(b.SampleBox, jh);
            EXPECT_FALSE(HoldsReadingsOf(b, 1 - jh)) << "pass " << n << " box " << jh + 1;
            // The server that came back has measured nothing of the pass it came back in:
            // what it sent then is stored marked, never as a reading of the pass.
            if (!p.unreliableBoxes.contains(jh + 1)) {
                EXPECT_TRUE(HoldsReadingsOf(b, jh)) << "pass " << n << " box " << jh + 1;
            } else {
                EXPECT_EQ(b.SampleNote.text(), QStringLiteral("(数据不可靠)"));
            }
        }
    }
    // The second pass lost box 2 to the gap; from the third on the connection has been
    // made again by itself.
    EXPECT_TRUE(panel.passes[1].unreliableBoxes.contains(2));
    EXPECT_TRUE(panel.passes[2].unreliableBoxes.isEmpty());
    EXPECT_TRUE(panel.passes[3].unreliableBoxes.isEmpty());
    EXPECT_TRUE(panel.messages.empty());
    // The cut connection is said in the pass it happened in, naming the server.
    ASSERT_FALSE(panel.NoticeTexts().isEmpty());
    EXPECT_TRUE(panel.NoticeTexts()
                    .filter(QStringLiteral("命令无法发送到通讯端口"))
                    .join(u'|')
                    .contains(address))
        << panel.NoticeTexts().join(u'|').toStdString();
    // Reported, and journalled as reported: the notices word for word, and the pass of
    // the gap with its unreliable box.
    QStringList shown = panel.NoticeTexts();
    shown.replaceInStrings(QStringLiteral("\r"), QStringLiteral(" / "));
    EXPECT_EQ(JournalEvents(QStringLiteral("notice")), shown);
    const QStringList passes = JournalEvents(QStringLiteral("pass"));
    ASSERT_EQ(passes.size(), 4);
    EXPECT_EQ(JournalValue(passes[1], QStringLiteral("unreliable"))
                  .split(u',')
                  .contains(QStringLiteral("2")),
              true)
        << passes[1].toStdString();
}

}  // namespace
}  // namespace zt::faults
