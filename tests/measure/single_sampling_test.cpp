// The sample command with a single pass: transfers with their retries, the notes, the
// save rules and the messages, and every stored pass read back from the file.

#include "measure/sample_command.h"
#include "measure/transfer.h"
#include "measure_fixture.h"

namespace zt {
namespace {

// Runs the sample command against simulated boxes and checks the frames sent, the readings and
// notes in memory, the messages shown and the pass read back from the file. The order of the setup
// matters: Working puts the boxes on the line so that faults can be set on them, and Recording
// resets the sample count and state that a test may then override. Simulated box jh answers point
// j with 1000 * (jh + 1) + 10 * j, from which the expected readings follow. The caption test needs
// no line and fills a context by hand.
class SinglePassTest : public MeasureFixture {
  protected:
    SampleResult Sample(const QString& description = QStringLiteral("加载")) {
        SampleRequest r;
        r.description = description;
        return SampleCommand(session, r);
    }
};

TEST_F(SinglePassTest, PassIsMeasuredReadRelativeToTheBalanceAndStored) {
    Working({0, 3});
    Box(3).BalanceValue[0] = 4000;  // the box measures 4000 + 10 j
    Box(3).BalanceValue[1] = 4007;  // inside the dead band: 3 reads 1
    const QString path = Recording();

    const SampleResult r = Sample(QStringLiteral("  加载  "));

    EXPECT_EQ(r.outcome, SampleOutcome::SinglePass);
    EXPECT_TRUE(r.pass.stored);
    // One measure frame serves both boxes, then each box is read in turn, its index added to 70
    // hex. Points travel counted from 1, so the default 0 to 9 goes out as 01 0a.
    EXPECT_EQ(FrameHex(),
              (QStringList{"55 05 01 0a 03 7f", "70 09 01 0a 03 7f", "73 09 01 0a 03 7f"}));
    // Point 0 measures 4000 and loses its balance of 4000. Point 2 measures 4020 and has no
    // balance value set here, so it stays as it is.
    EXPECT_EQ(Block(3).Readings[0], 0.0f);
    EXPECT_EQ(Block(3).Readings[1], 1.0f);
    EXPECT_EQ(Block(3).Readings[2], 4020.0f);
    EXPECT_EQ(Block(3).SampleNote.text(), QStringLiteral("加载"));
    EXPECT_EQ(TimeOf(0), QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
    EXPECT_EQ(Block(0).SampleTime, Block(3).SampleTime);
    EXPECT_EQ(ctx.SampleCount, 1);
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
    // StoredSample reads through a fresh context, so values that reached only ctx would fail here.
    const SampleBlockArray stored = StoredSample(path, 1);
    EXPECT_EQ(stored[0], Block(0));
    EXPECT_EQ(stored[3], Block(3));
    EXPECT_TRUE(ctx.FreshSampleFlag);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_EQ(panel.captions,
              QStringList{QStringLiteral("采样时间:2024-03-01 09:00:00     采样描述:加载")});
    EXPECT_EQ(panel.statusTexts.last(), QStringLiteral("泽  拓  仪  器  有  限  公  司"));
    EXPECT_EQ(panel.waitLines.value(0), QStringLiteral("正在进行采样，请等待..."));
    EXPECT_EQ(panel.reactivations, 1);
    ASSERT_EQ(panel.passes.size(), 1u);
    EXPECT_TRUE(panel.passes[0].stored);
    EXPECT_TRUE(panel.passes[0].unreliableBoxes.isEmpty());
}

TEST_F(SinglePassTest, SilentBoxIsMarkedUnreliableAndReportedWithCodeFour) {
    Working({0, 1});
    line.Box(1).SetState(sim::BoxState::Silent);
    const QString path = Recording();

    const SampleResult r = Sample();

    // Two short replies retried, then three empty ones rejected for their end byte.
    EXPECT_EQ(CountFrames(1, 9), 5);
    // Indexed from 0, while the messages and unreliableBoxes below count the same box as 2.
    EXPECT_EQ(r.pass.BoxCommError[1], -1);
    EXPECT_EQ(r.pass.BoxCommError[0], 0);
    EXPECT_EQ(Block(0).SampleNote.text(), QStringLiteral("加载"));
    EXPECT_EQ(Block(1).SampleNote.text(), QStringLiteral("(数据不可靠)"));
    ASSERT_EQ(panel.messages.size(), 2u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("2号机传送采样数据错误\r 错误代码：4"));
    EXPECT_EQ(panel.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(panel.messages[0].title, QString());
    EXPECT_EQ(panel.messages[1].text, QStringLiteral("2号机箱通讯出错!"));
    EXPECT_EQ(panel.messages[1].title, QStringLiteral("警告"));
    EXPECT_EQ(panel.messages[1].icon, MsgIcon::Critical);
    // The caption still carries the typed description, since it comes from box 0, the last
    // reliable one.
    EXPECT_TRUE(panel.captions.value(0).endsWith(QStringLiteral("采样描述:加载")));
    EXPECT_TRUE(panel.statusTexts.contains(QStringLiteral("正在传送2号采集机数据，请等待1...2")));
    EXPECT_TRUE(panel.statusTexts.contains(QStringLiteral("正在传送2号机数据，请等待3...3")));
    // The unreliable pass is stored all the same, marked as such.
    EXPECT_EQ(StoredSample(path, 1)[1], Block(1));
    EXPECT_EQ(panel.passes.at(0).unreliableBoxes, QList<int>{2});
}

TEST_F(SinglePassTest, ShortRepliesAreRetriedUntilOneComesWhole) {
    Working({2});
    sim::ReplyFaults faults;
    faults.keepBytes = 40;
    // Uses up the two retries a short reply gets, so the third request brings the whole reply:
    // three frames and no error.
    faults.count = 2;
    faults.dataRepliesOnly = true;
    line.Box(2).SetFaults(faults);
    const SampleResult r = Sample();
    EXPECT_EQ(CountFrames(2, 9), 3);
    EXPECT_EQ(r.pass.BoxCommError[2], 0);
    EXPECT_EQ(Block(2).SampleNote.text(), QStringLiteral("加载"));
}

TEST_F(SinglePassTest, ForeignBytesBeforeTheReplyAreSkipped) {
    Working({5});
    sim::ReplyFaults faults;
    faults.junkBefore = QByteArray("\x00\x13\x42", 3);
    faults.dataRepliesOnly = true;
    line.Box(5).SetFaults(faults);
    const SampleResult r = Sample();
    EXPECT_EQ(CountFrames(5, 9), 1);
    EXPECT_EQ(r.pass.BoxCommError[5], 0);
    // 6000 + 10 * 9 at the last point: a reply read from the wrong offset would not give this.
    EXPECT_EQ(Block(5).Readings[9], 6090.0f);
}

TEST_F(SinglePassTest, OnlyTheBoxesOwnPointsAreWritten) {
    Working({0});
    Box(0).FirstPoint = 2;
    Box(0).LastPoint = 4;
    // A value the box cannot send, so that untouched points can be told from written ones.
    Block(0).Readings.fill(-7.0f);
    (void)Sample();
    // Frame 0 is the measure command; this read asks for points 2 to 4 as 03 to 05.
    EXPECT_EQ(FrameHex().value(1), QStringLiteral("70 09 03 05 03 7f"));
    EXPECT_EQ(Block(0).Readings[1], -7.0f);
    EXPECT_EQ(Block(0).Readings[2], 1020.0f);
    EXPECT_EQ(Block(0).Readings[4], 1040.0f);
    EXPECT_EQ(Block(0).Readings[5], -7.0f);
}

TEST_F(SinglePassTest, DescriptionIsTrimmedAndCutToTheNoteWidth) {
    Working({0});
    (void)Sample(QStringLiteral("   abcdefghijklmnopqrstuvwxyz   "));
    // Trimmed first and then cut to 21 characters; cutting first would have spent three of them on
    // the leading spaces.
    EXPECT_EQ(Block(0).SampleNote.text(), QStringLiteral("abcdefghijklmnopqrstu"));
}

TEST_F(SinglePassTest, WithSavingOffTheOperatorDecides) {
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        Working({0});
        const QString path = Recording();
        // Taken after Recording wrote the header, so on a No the file must stay the same byte for
        // byte, header included.
        const QByteArray before = Bytes(path);
        ctx.AutoSave = false;
        panel.messages.clear();
        panel.answers = {answer};

        const SampleResult r = Sample();

        ASSERT_EQ(panel.messages.size(), 1u);
        EXPECT_EQ(panel.messages[0].text, QStringLiteral("采样数据未存盘,是否保存?"));
        EXPECT_EQ(panel.messages[0].title, QStringLiteral("提示"));
        EXPECT_EQ(panel.messages[0].buttons, MsgButtons::YesNo);
        if (answer == MsgAnswer::Yes) {
            EXPECT_TRUE(r.pass.stored);
            EXPECT_EQ(ctx.SampleCount, 1);
            EXPECT_EQ(ctx.CurrentSampleNo, 1);
            EXPECT_EQ(StoredSample(path, 1)[0], Block(0));
        } else {
            EXPECT_FALSE(r.pass.stored);
            EXPECT_EQ(ctx.SampleCount, 0);
            EXPECT_EQ(Bytes(path), before);
        }
    }
}

TEST_F(SinglePassTest, WithoutATestFileThePassIsShownAndTheOperatorWarned) {
    Working({0});
    ctx.DefinedFile.clear();
    const SampleResult r = Sample();
    EXPECT_FALSE(r.pass.stored);
    EXPECT_EQ(panel.valueShows, 1);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text,
              QStringLiteral("注意:未定义测试文件名称,数据未保存!\r请从新建文件开始定义文件名称!"));
    EXPECT_EQ(panel.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(ctx.SampleCount, 0);
}

TEST_F(SinglePassTest, PassThatCannotBeStoredIsNeverLostSilently) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        const char* start;
    };
    // Removing the file makes the write fail. The full count stands at 32767, the largest int16_t,
    // so there is no next sample number to give.
    const Case cases[] = {
        {"file gone", [](const QString& p) { QFile::remove(p); },
         "采样数据无法写入数据文件,本次采样数据未保存!"},
        {"count full", [this](const QString&) { ctx.SampleCount = kMaxSampleCount; },
         "数据文件已存满32767次采样,本次采样数据未保存!"},
    };
    for (const Case& c : cases) {
        Working({0});
        const QString path = Recording();
        c.spoil(path);
        // Read after the spoiling, since the full-count case changes SampleCount itself.
        const int16_t before = ctx.SampleCount;
        panel.messages.clear();
        panel.passes.clear();
        panel.curvePoints = 0;
        ctx.CurveShown = true;

        const SampleResult r = Sample();

        EXPECT_FALSE(r.pass.stored) << c.name;
        EXPECT_EQ(ctx.SampleCount, before) << c.name;
        ASSERT_EQ(panel.messages.size(), 1u) << c.name;
        EXPECT_TRUE(panel.messages[0].text.startsWith(QString::fromUtf8(c.start))) << c.name;
        EXPECT_EQ(panel.messages[0].icon, MsgIcon::Critical) << c.name;
        // A pass that was not stored is still reported through PassFinished; passes was cleared
        // above, so this entry belongs to this round.
        EXPECT_FALSE(panel.passes.at(0).stored) << c.name;
        EXPECT_EQ(panel.curvePoints, 0) << c.name;
    }
}

TEST_F(SinglePassTest, CurveWindowGetsEveryStoredPass) {
    Working({0});
    (void)Recording();
    ctx.CurveShown = true;
    (void)Sample();
    EXPECT_EQ(panel.curvePoints, 1);
    EXPECT_EQ(panel.curveDraws, 2);  // after the pass, and once more by the command
}

TEST_F(SinglePassTest, BusyCommandDoesNothing) {
    Working({0});
    ctx.BusyFlag = true;
    const SampleResult r = Sample();
    EXPECT_EQ(r.outcome, SampleOutcome::Busy);
    EXPECT_TRUE(line.Log().empty());
    // Nothing cleared calls since SetUp, so opening the link must not have recorded one either.
    EXPECT_TRUE(panel.calls.isEmpty());
}

TEST_F(SinglePassTest, TimedSamplingNeedsARecordedTestWithSaving) {
    struct Case {
        bool file;
        AppStateCode state;
        bool autoSave;
        SampleOutcome outcome;
        const char* text;
    };
    // Each row breaks one condition of an otherwise valid setup. A file that is only browsed is
    // refused like a missing one.
    const Case cases[] = {
        {false, AppStateCode::Recording, true, SampleOutcome::NoTestFile,
         "未定义测试文件名称的情况下,定时采样方式无效!"},
        {true, AppStateCode::Browsing, true, SampleOutcome::NoTestFile,
         "未定义测试文件名称的情况下,定时采样方式无效!"},
        {true, AppStateCode::Recording, false, SampleOutcome::NotSaving,
         "数据不存盘时,定时采样方式无效!"},
    };
    for (const Case& c : cases) {
        Working({0});
        (void)Recording();
        if (!c.file) ctx.DefinedFile.clear();
        ctx.AppState = c.state;
        ctx.AutoSave = c.autoSave;
        panel.messages.clear();
        SampleRequest r;
        r.timed = true;
        r.plan.intervalSeconds = 1;
        EXPECT_EQ(SampleCommand(session, r).outcome, c.outcome);
        ASSERT_EQ(panel.messages.size(), 1u);
        EXPECT_EQ(panel.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(panel.messages[0].title, QStringLiteral("警告"));
        EXPECT_TRUE(panel.sampleButtonEnabled);
        // The log is not cleared between rounds, so none of the cases may send a frame.
        EXPECT_TRUE(line.Log().empty());
    }
}

TEST(SampleCaptionTest, NoteOfTheLastReliableBoxDescribesThePass) {
    AppContext ctx;
    ctx.WorkingBoxCount = 3;
    // Box numbers count from 1 here, so 2, 5 and 7 use SampleBlocks 1, 4 and 6.
    ctx.WorkingBoxes = {2, 5, 7};
    ctx.SampleBlocks[1].SampleTime = ToOleDate(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2)));
    ctx.SampleBlocks[1].SampleNote.setText("first");
    ctx.SampleBlocks[4].SampleNote.setText("second");
    ctx.SampleBlocks[6].SampleNote.setText("(数据不可靠)");
    // The time comes from box 2 and the note from box 5: box 7 is last but carries the unreliable
    // marker and is passed over.
    EXPECT_EQ(SampleCaptionText(ctx),
              QStringLiteral("采样时间:2005-03-07 09:05:02     采样描述:second"));
    ctx.SampleBlocks[1].SampleNote.setText("(数据不可靠)");
    ctx.SampleBlocks[4].SampleNote.setText("(数据不可靠)");
    // With no reliable note left, the marker itself becomes the description, without its
    // parentheses.
    EXPECT_TRUE(SampleCaptionText(ctx).endsWith(QStringLiteral("采样描述:数据不可靠")));
    // Without working boxes there is no block to take a time or note from, and the caption is
    // empty.
    ctx.WorkingBoxCount = 0;
    EXPECT_EQ(SampleCaptionText(ctx), QString());
}

}  // namespace
}  // namespace zt
