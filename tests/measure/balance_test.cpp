// Balancing all working boxes or the selected one, against the simulated line.

#include "measure/balance.h"

#include <QDir>

#include "measure_fixture.h"
#include "model/config_file.h"

namespace zt {
namespace {

// Runs Balance against simulated boxes, once for all working boxes and once for the selected one,
// and checks the frames, the pauses, the stored readings and the files written. A run sends the
// ranges, then the balance command, then reads the zero values back from the boxes. These become
// the balance values in the box table and go into the test file header and the configuration file.
// The two modes differ in how they address the boxes, how long they pause between tries and what
// they do with a silent box's NeedBalance.
const QString kCr = QStringLiteral("\r");

class BalanceTest : public MeasureFixture {};

TEST_F(BalanceTest, AllBoxesSendRangesOneBroadcastAndReadEachBox) {
    // Instant replies: the fixed pauses alone are counted.
    line.SetPacing(false);
    Working({1, 4});
    for (int jh = 0; jh <= 4; ++jh)
        Box(jh).NeedBalance = 1;
    // LastPoint counts from zero, so 7 means eight points and the frames to box 4 carry 08 instead
    // of 0a.
    Box(4).LastPoint = 7;
    Recording();

    const BalanceResult r = Balance(session, {});

    EXPECT_EQ(r.outcome, BalanceOutcome::Balanced);
    // The ranges go out box by box, the balance command 05 goes out once under the shared address
    // byte 0x55, and command 09 then reads each working box. The order matters because a box must
    // know its range before it balances and must have balanced before it is read.
    EXPECT_EQ(FrameHex(),
              (QStringList{"71 08 01 0a 03 7f", "74 08 01 08 03 7f", "55 05 01 0a 03 7f",
                           "71 09 01 0a 03 7f", "74 09 01 08 03 7f"}));
    EXPECT_EQ(Box(1).NeedBalance, 0);
    EXPECT_EQ(Box(4).NeedBalance, 0);
    // Boxes 0 and 3 are not in the working list, so their flags must survive the broadcast.
    EXPECT_EQ(Box(0).NeedBalance, 1);
    EXPECT_EQ(Box(3).NeedBalance, 1);
    for (const int jh : {0, 1, 3, 4})
        EXPECT_EQ(r.BoxCommError[static_cast<size_t>(jh)], 0);
    // The zero readings the boxes measured are the new balance values.
    for (int j = 0; j < 10; ++j) {
        // The simulated zero reading is 1000 * (box index + 1) + 10 * point index, so box 1 starts
        // at 2000 and its point 9 gives 2090.
        EXPECT_EQ(Box(1).BalanceValue[static_cast<size_t>(j)], 2000 + 10 * j);
        EXPECT_EQ(Box(1).Unbalanced[static_cast<size_t>(j)], 0);
        EXPECT_EQ(Block(1).Readings[static_cast<size_t>(j)], 2000.0f + 10 * j);
    }
    // The readings are stamped with the balance time, not with the moment each box was read.
    EXPECT_EQ(Block(4).SampleTime, ctx.BalanceTime);
    EXPECT_EQ(FromOleDate(ctx.BalanceTime), QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
    EXPECT_FALSE(ctx.BalanceNeeded);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.sampleButtonEnabled);
    EXPECT_FALSE(panel.waitBoxOpen);
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_EQ(panel.waitLines.value(0), QStringLiteral("正在进行平衡，请等待..."));
    EXPECT_EQ(panel.cancelCaption, QString());
    EXPECT_EQ(panel.captions, QStringList{QStringLiteral("平衡时间:2024-03-01 09:00:00")});
    // Range commands 200 ms apart, 100 ms, the settle time of ten points and a second.
    EXPECT_EQ(clock.PausedMs(), 200 + 200 + 100 + 833 + 1000);
}

TEST_F(BalanceTest, AConfigurationFileThatCannotBeWrittenIsReported) {
    Working({0});
    Recording();
    // A data folder below a plain file can never hold the configuration file.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // Opening for writing creates the file, which makes the path below it impossible to use as a
    // folder.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    ctx.DataFolder = blocker.fileName() + QStringLiteral("/data");

    // Failing to save the configuration does not change the outcome; it only adds a message.
    EXPECT_EQ(Balance(session, {}).outcome, BalanceOutcome::Balanced);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_TRUE(panel.messages[0].text.startsWith(QStringLiteral("配置文件无法保存:\r")));
    EXPECT_TRUE(panel.messages[0].text.contains(QStringLiteral("blocker/data/4610.ztc")));
    // The balance itself stands: the boxes and the test header have it.
    EXPECT_EQ(Box(0).BalanceValue[3], 1030);
}

TEST_F(BalanceTest, BalanceStatesShowOnlyTheBoxesPoints) {
    Working({0, 2});
    Box(2).LastPoint = 7;
    // Point index 3 is the fourth entry of the row expected below.
    line.Box(2).SetPointUnbalanced(3, true);

    (void)Balance(session, {});

    ASSERT_EQ(panel.balanceStates.size(), 1);
    const QList<QStringList>& rows = panel.balanceStates[0];
    // Rows follow the working list, not the box index, so box 2 is in row 1.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList(10, QStringLiteral("平衡")));
    // Box 2 has eight points, and the last two of the ten columns stay blank.
    const QStringList expected{"平衡", "平衡", "平衡", "未平衡", "平衡",
                               "平衡", "平衡", "平衡", "",       ""};
    EXPECT_EQ(rows[1], expected);
    EXPECT_EQ(panel.valueShows, 0);
}

TEST_F(BalanceTest, ShowResultShowsTheReadingsInstead) {
    // The first option selects a single box, the second shows the readings in place of the balance
    // states.
    Working({0});
    (void)Balance(session, {false, true});
    EXPECT_EQ(panel.valueShows, 1);
    EXPECT_TRUE(panel.balanceStates.isEmpty());
}

TEST_F(BalanceTest, SilentBoxCostsThreeTriesFiveSecondsApartAndIsReported) {
    Working({0, 4});
    line.Box(4).SetState(sim::BoxState::Silent);
    Box(4).NeedBalance = 1;

    const BalanceResult r = Balance(session, {});

    // These are the send times of the read command 09 to box 4, one per try.
    const std::vector<int64_t> reads = FrameTimesMs(4, 9);
    ASSERT_EQ(reads.size(), 3u);
    // Each try waits out the 3 s time-out, then pauses 5 s.
    EXPECT_GE(reads[1] - reads[0], 8000);
    EXPECT_GE(reads[2] - reads[1], 8000);
    EXPECT_EQ(r.BoxCommError[4], -1);
    EXPECT_EQ(r.BoxCommError[0], 0);
    // When all boxes are balanced, the flag is cleared even for a box that never answered. The
    // error code and the note on its readings are what still mark it. The single-box run keeps the
    // flag instead.
    EXPECT_EQ(Box(4).NeedBalance, 0);
    EXPECT_EQ(Block(4).SampleNote.text(), QStringLiteral("(数据不可靠)"));
    EXPECT_EQ(Block(0).SampleNote.text(), QString());
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("5号机通讯出错!"));
    EXPECT_EQ(panel.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(panel.messages[0].title, QString());
}

TEST_F(BalanceTest, BoxWhoseRepliesAreRejectedThreeTimesCountsAsBalanced) {
    // Instant replies: the fixed pauses alone are counted.
    line.SetPacing(false);
    Working({1});
    Box(1).NeedBalance = 1;
    sim::ReplyFaults faults;
    faults.wrongEndByte = true;
    // Limiting the fault to data replies leaves the other exchanges intact, so only the reads are
    // rejected.
    faults.dataRepliesOnly = true;
    line.Box(1).SetFaults(faults);

    const BalanceResult r = Balance(session, {});

    EXPECT_EQ(CountFrames(1, 9), 3);
    // A rejected reply still shows that the box is on the line, so no communication error is
    // recorded and no message appears. The note on the readings is the only sign that the data
    // failed.
    EXPECT_EQ(r.BoxCommError[1], 0);
    EXPECT_EQ(Box(1).NeedBalance, 0);
    EXPECT_EQ(Block(1).SampleNote.text(), QStringLiteral("(数据不可靠)"));
    EXPECT_TRUE(panel.messages.empty());
    // No pauses between rejected replies: only the fixed ones of the start.
    EXPECT_EQ(clock.PausedMs(), 200 + 100 + 833 + 1000);
}

TEST_F(BalanceTest, SingleBoxIsAddressedAndKeepsTheBalanceTime) {
    Working({1, 4});
    // SelectedBoxPos is a position in the working list counted from 1. With boxes 1 and 4 working,
    // position 2 means box 4.
    ctx.SelectedBoxPos = 2;
    ctx.BalanceTime = 45000.5;
    Box(1).NeedBalance = 1;
    Box(4).NeedBalance = 1;

    const BalanceResult r = Balance(session, {true, false});

    EXPECT_EQ(r.outcome, BalanceOutcome::Balanced);
    // The balance command goes to 0x74 rather than to the shared address 0x55, so box 1 is left
    // out.
    EXPECT_EQ(FrameHex(),
              (QStringList{"74 08 01 0a 03 7f", "74 05 01 0a 03 7f", "74 09 01 0a 03 7f"}));
    EXPECT_EQ(Box(4).NeedBalance, 0);
    EXPECT_EQ(Box(1).NeedBalance, 1);
    // A single box joins the existing balance, so the common time must not move, and its readings
    // take that older time.
    EXPECT_EQ(ctx.BalanceTime, 45000.5);
    EXPECT_EQ(Block(4).SampleTime, 45000.5);
    EXPECT_EQ(Box(4).BalanceValue[9], 5090);
    EXPECT_EQ(panel.waitLines.value(0), QStringLiteral("5号机正在平衡，请等待..."));
}

TEST_F(BalanceTest, SingleSilentBoxKeepsItsNeedBalanceAndIsReported) {
    Working({2});
    ctx.SelectedBoxPos = 1;
    Box(2).NeedBalance = 1;
    line.Box(2).SetState(sim::BoxState::Silent);

    const BalanceResult r = Balance(session, {true, false});

    const std::vector<int64_t> reads = FrameTimesMs(2, 9);
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_GE(reads[1] - reads[0], 4000);  // 3 s time-out and a 1 s pause
    // The upper limit tells this 1 s pause from the 5 s pause of the run over all boxes, where
    // tries are at least 8 s apart.
    EXPECT_LT(reads[1] - reads[0], 5000);
    EXPECT_EQ(r.BoxCommError[2], -1);
    // The flag stays set here, so the box still counts as needing a balance.
    EXPECT_EQ(Box(2).NeedBalance, 1);
    EXPECT_EQ(panel.MessageTexts(), QStringList{QStringLiteral("3号机通讯出错!")});
}

TEST_F(BalanceTest, NoSelectedBoxStopsBeforeTheTestFileIsTouched) {
    Working({0, 1});
    const QString path = Recording();
    // A pass is appended so that the file holds data that a newly written header would wipe out.
    ctx.SampleCount = 0;
    (void)ctx.AppendPass(ctx, ctx.SampleBlocks);
    const QByteArray before = Bytes(path);
    // The working list has two entries, so position 3 selects nothing.
    ctx.SelectedBoxPos = 3;

    const BalanceResult r = Balance(session, {true, false});

    EXPECT_EQ(r.outcome, BalanceOutcome::NoBoxSelected);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("无当前机号被选中!") + kCr +
                                          QStringLiteral("可通过在机号所在行双击鼠标左键实现。"));
    EXPECT_EQ(panel.messages[0].title, QStringLiteral("警告"));
    // Comparing the whole file shows that the selection is checked before the test is started
    // afresh.
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.sampleButtonEnabled);
}

TEST_F(BalanceTest, RepeatedBalanceAsksFirst) {
    // The answers are queued for the questions the run may ask; questions is the number of
    // messages expected.
    struct Case {
        bool needed;
        std::deque<MsgAnswer> answers;
        int questions;
        bool ran;
    };
    const Case cases[] = {
        {true, {}, 0, true},
        {false, {MsgAnswer::Ok}, 1, true},
        {false, {MsgAnswer::Cancel}, 1, false},
    };
    for (const Case& c : cases) {
        // The log and the messages would otherwise carry over from the case before and spoil the
        // counts.
        line.ClearLog();
        panel.messages.clear();
        Working({0});
        ctx.BalanceNeeded = c.needed;
        panel.answers = c.answers;
        const BalanceResult r = Balance(session, {});
        EXPECT_EQ(static_cast<int>(panel.messages.size()), c.questions);
        EXPECT_EQ(r.outcome == BalanceOutcome::Balanced, c.ran);
        EXPECT_EQ(line.Log().empty(), !c.ran);
        // The button must be enabled again on the cancelled path too.
        EXPECT_TRUE(panel.sampleButtonEnabled);
        if (c.questions == 1) {
            const Message& m = panel.messages[0];
            EXPECT_EQ(m.text, QStringLiteral("所有采集箱均已处于平衡状态，") + kCr +
                                  QStringLiteral("再次平衡前一状态将丢失。") + kCr +
                                  QStringLiteral("是否确认需要平衡?"));
            EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
            // Cancel is the default because going on loses the previous balance state.
            EXPECT_EQ(m.defaultAnswer, MsgAnswer::Cancel);
            EXPECT_EQ(m.icon, MsgIcon::Exclamation);
        }
    }
}

TEST_F(BalanceTest, BalanceStartsTheTestAfreshAndKeepsItInTheConfiguration) {
    Working({0, 3});
    const QString path = Recording();
    const BalanceResult r = Balance(session, {});
    EXPECT_TRUE(r.headerWritten);
    EXPECT_EQ(ctx.TestFileName, path);
    EXPECT_EQ(ReadSampleCount(path), 0);
    // The size equals a header for two boxes, so no sample data follows it.
    EXPECT_EQ(QFileInfo(path).size(), TestHeaderSize(2));
    // Reading into a fresh context proves that the values come from the file and not from ctx.
    AppContext back;
    ASSERT_EQ(ReadTestHeader(back, path), TestFileStatus::Ok);
    // Box 3, point index 5: 1000 * 4 + 10 * 5 = 4050.
    EXPECT_EQ(back.BoxTable[3].BalanceValue[5], 4050);
    EXPECT_EQ(back.BalanceTime, ctx.BalanceTime);
    AppContext config;
    EXPECT_EQ(LoadConfig(config, ConfigFilePath(ctx)), ConfigStatus::Loaded);
    EXPECT_EQ(config.BoxTable[3].BalanceValue[5], 4050);
    EXPECT_EQ(config.TestFileName, path);
}

TEST_F(BalanceTest, WithoutAChosenFileNoHeaderIsWritten) {
    Working({0});
    // With no file chosen the header is skipped silently, as this is not an error.
    ctx.DefinedFile.clear();
    const BalanceResult r = Balance(session, {});
    EXPECT_EQ(r.outcome, BalanceOutcome::Balanced);
    EXPECT_FALSE(r.headerWritten);
    EXPECT_TRUE(panel.messages.empty());
}

TEST_F(BalanceTest, HeaderThatCannotBeWrittenIsReported) {
    Working({0});
    // The folders do not exist, so the file cannot be created.
    ctx.DefinedFile = dir.filePath(QStringLiteral("missing/folder/run.TST"));
    const BalanceResult r = Balance(session, {});
    EXPECT_FALSE(r.headerWritten);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_TRUE(panel.messages[0].text.startsWith(QStringLiteral("测试文件无法建立:")));
    // The busy flag must be released on this path as well, although the header failed.
    EXPECT_FALSE(ctx.BusyFlag);
}

}  // namespace
}  // namespace zt
