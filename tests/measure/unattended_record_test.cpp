// The recording without the desktop: the operations driven by a panel that answers as
// the tool's terminal does (what the terminal prints is tested in tests/cli).

#include "measure/unattended_record.h"

#include <memory>

#include "measure_fixture.h"

namespace zt {
namespace {

// Runs RunRecording end to end against simulated boxes on a line, with an UnattendedPanel
// answering in place of a person. The tests put boxes on the line, adjust what Options() returns,
// call Record(), and then judge the end state, the file and what the panel showed. Each Record()
// call makes a new panel, so Shown() and the pass list cover the latest run only, while the line,
// clock, context and kept records carry over between runs within a test.
class RecordTest : public MeasureFixture {
  protected:
    // The panel lives in a member because the tests read it after the session is gone. It takes
    // the overwrite answer at construction, so a changed option counts only from the next call.
    RecordResult Record(const RecordOptions& o) {
        terminal = std::make_unique<UnattendedPanel>(o.overwrite);
        BoxSession s{ctx, link, clock, *terminal, *terminal};
        return RunRecording(s, o, kept);
    }
    // Call Record() first: the pointer is null until then.
    [[nodiscard]] QString Shown() const { return terminal->Shown(); }
    RecordOptions Options(int passes) {
        RecordOptions o;
        o.outFile = dir.filePath(QStringLiteral("long.TST"));
        o.passes = passes;
        o.intervalSeconds = 60;
        o.note = QStringLiteral("夜间");
        return o;
    }

    std::unique_ptr<UnattendedPanel> terminal;
    // Balances handed to RunRecording; zero unless a test fills them in for a download.
    BoxRecords kept{};
};

TEST_F(RecordTest, FindsBalancesAndRecordsEveryPass) {
    line.AddBox(2);
    line.AddBox(7);
    const RecordOptions o = Options(3);

    const RecordResult r = Record(o);

    EXPECT_EQ(r.end, RecordEnd::Completed);
    EXPECT_EQ(r.passesStored, 3);
    EXPECT_EQ(line.Box(2).Balances(), 1);
    EXPECT_EQ(line.Box(7).Balances(), 1);
    EXPECT_EQ(ReadSampleCount(o.outFile), 3);
    const SampleBlockArray third = StoredSample(o.outFile, 3);
    EXPECT_EQ(third[7].SampleNote.text(), QStringLiteral("夜间-3"));
    EXPECT_EQ(FromOleDate(StoredSample(o.outFile, 2)[2].SampleTime)
                  .secsTo(FromOleDate(third[2].SampleTime)),
              55);
    EXPECT_TRUE(terminal->waitLines.contains(QStringLiteral("正在进行平衡，请等待...")));
    // An assertion that stops the test, because the loop below indexes three entries.
    ASSERT_EQ(terminal->passes.size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        const PassReport& pass = terminal->passes[static_cast<size_t>(n - 1)];
        EXPECT_EQ(pass.passNo, n);
        EXPECT_TRUE(pass.stored);
        EXPECT_EQ(pass.sampleNo, n);
        EXPECT_TRUE(pass.unreliableBoxes.isEmpty());
    }
    EXPECT_FALSE(ctx.BusyFlag);
}

TEST_F(RecordTest, ExistingSamplesAreKeptUnlessOverwriteIsGiven) {
    line.AddBox(0);
    RecordOptions o = Options(1);
    ASSERT_EQ(Record(o).end, RecordEnd::Completed);
    const QByteArray first = Bytes(o.outFile);
    // Empties the log of the first run, so that whatever it holds afterwards was sent by the
    // refused one.
    line.ClearLog();

    // Refused before the boxes hear of it: no search, no balance, the file as it was.
    EXPECT_EQ(Record(o).end, RecordEnd::Refused);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_EQ(Bytes(o.outFile), first);
    EXPECT_TRUE(Shown().contains(QStringLiteral("已包含 1 个采集数据"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QStringLiteral("没有给出 --overwrite，原文件保持不变。")))
        << Shown().toStdString();
    EXPECT_FALSE(Shown().contains(QStringLiteral("message"))) << Shown().toStdString();

    o.overwrite = true;
    EXPECT_EQ(Record(o).end, RecordEnd::Completed);
    // The old file moves to the Temp folder unchanged, and the new one counts 1 sample rather than
    // 2: overwriting replaces, it does not append.
    EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("Temp/long.000"))), first);
    EXPECT_EQ(ReadSampleCount(o.outFile), 1);
}

TEST_F(RecordTest, AveragingThatDoesNotFitIsRefusedBeforeAnythingIsSent) {
    line.AddBox(0);
    RecordOptions o = Options(3);
    o.intervalSeconds = 5;
    o.average = 2;

    EXPECT_EQ(Record(o).end, RecordEnd::TooManyReadings);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_FALSE(QFile::exists(o.outFile));
    EXPECT_TRUE(Shown().contains(QStringLiteral("平均次数太多，超出采样间隔设置")));
}

TEST_F(RecordTest, DownloadGivesTheBoxesTheirKeptBalance) {
    line.AddBox(3, sim::BoxState::Unbalanced);
    kept[3].BalanceValue[0] = -305;
    kept[3].Unbalanced.fill(0);
    RecordOptions o = Options(2);
    o.download = true;

    const RecordResult r = Record(o);

    EXPECT_EQ(r.end, RecordEnd::Completed);
    EXPECT_EQ(line.Box(3).Downloads(), 1);
    // No balance was run, so the download takes the place of balancing instead of coming before
    // it.
    EXPECT_EQ(line.Box(3).Balances(), 0);
    EXPECT_EQ(line.Box(3).BalanceValues()[0], -305);
    // Readings are taken against the kept balance: raw 4000 against -305.
    EXPECT_EQ(StoredSample(o.outFile, 2)[3].Readings[0], 4305.0f);
}

TEST_F(RecordTest, DownloadThatLeavesABoxUnbalancedRecordsNothing) {
    // The simulated box stays unbalanced even after accepting the download, which must end the run
    // before a file is made.
    line.AddBox(1, sim::BoxState::Unbalanced).SetStateAfterDownload(sim::BoxState::Unbalanced);
    RecordOptions o = Options(2);
    o.download = true;
    EXPECT_EQ(Record(o).end, RecordEnd::NotBalanced);
    EXPECT_FALSE(QFile::exists(o.outFile));
    // Messages number boxes from one: index 1 is shown as 2.
    EXPECT_TRUE(Shown().contains(QStringLiteral("2号机未平衡")));
}

TEST_F(RecordTest, NoBoxesNoFile) {
    const RecordOptions o = Options(1);
    EXPECT_EQ(Record(o).end, RecordEnd::NoBoxes);
    EXPECT_FALSE(QFile::exists(o.outFile));
}

TEST_F(RecordTest, StopKeepsWhatWasStored) {
    line.AddBox(4);
    RecordOptions o = Options(100);
    // Ctrl-C five minutes in.
    clock.AtTime(300'000, [&] { ctx.StopRequest = true; });
    const RecordResult r = Record(o);
    EXPECT_EQ(r.end, RecordEnd::Stopped);
    // At 60 seconds a pass, five minutes give about five passes. The bounds are loose so that time
    // spent before the first pass does not matter.
    EXPECT_GT(r.passesStored, 1);
    EXPECT_LT(r.passesStored, 10);
    // The count on file must agree with the result, so a stop neither loses a reported pass nor
    // leaves an unreported one.
    EXPECT_EQ(ReadSampleCount(o.outFile), r.passesStored);
    EXPECT_EQ(StoredSample(o.outFile, r.passesStored)[4].SampleNote.text(),
              QStringLiteral("夜间-%1").arg(r.passesStored));
}

}  // namespace
}  // namespace zt
