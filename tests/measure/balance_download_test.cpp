// Sending the kept balance results back into the boxes and checking them afterwards.

#include "measure/balance_download.h"

#include "measure_fixture.h"

namespace zt {
namespace {

// Runs BalanceDownload against simulated boxes and checks the frames on the line, the outcome, and
// what is left in ctx and on the panel. A test picks the working boxes, sets their kept values and
// the state the simulated box reports, then makes one call. A simulated box turns balanced once it
// has taken a download unless SetStateAfterDownload says otherwise, and that later state decides
// between Balanced and NotAllBalanced.
class DownloadTest : public MeasureFixture {};

TEST_F(DownloadTest, FramesOfTheRangeAndTheDownload) {
    Working({1});
    Box(1).BalanceValue[0] = 12;
    Box(1).Unbalanced[0] = 0;
    Box(1).Unbalanced[1] = 1;
    line.Box(1).SetState(sim::BoxState::Unbalanced);

    const DownloadResult r = BalanceDownload(session);

    EXPECT_EQ(r.outcome, DownloadOutcome::Balanced);
    const QStringList frames = FrameHex();
    // The indexes 0 and 1 used below need both the range command and the download to be there.
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames[0], QStringLiteral("71 08 01 0a 03 7f"));
    EXPECT_TRUE(frames[1].startsWith(QStringLiteral("41 00 00 00 00 01 02 20 00 00 00 00 00")))
        << frames[1].toStdString();
    const QByteArray download = line.Log()[1].bytes;
    ASSERT_EQ(download.size(), 125);
    // The frame ends with first point 1, last point 10, the end byte and, at index 124, the check
    // byte.
    EXPECT_EQ(download.mid(121, 3), QByteArray("\x01\x0a\x7f", 3));
    uint8_t check = 0;
    for (int i = 0; i < 124; ++i)
        check ^= static_cast<uint8_t>(download[i]);
    // The mask clears bits 4 and 7 of the XOR, so 0x7f would become 0x6f and the check byte can
    // never equal the end byte.
    EXPECT_EQ(static_cast<uint8_t>(download[124]), check & 0x6F);
    // The box took the values.
    EXPECT_EQ(line.Box(1).BalanceValues()[0], 12);
    EXPECT_FALSE(line.Box(1).UnbalancedPoints()[0]);
    EXPECT_TRUE(line.Box(1).UnbalancedPoints()[1]);
}

TEST_F(DownloadTest, AllBoxesBalancedMakesTheTestRecordable) {
    // Instant replies: the fixed pauses alone are counted.
    line.SetPacing(false);
    Working({0, 2});
    ctx.AppState = AppStateCode::NoFile;
    ctx.BalanceNeeded = true;
    Box(2).NeedBalance = 1;
    line.Box(2).SetState(sim::BoxState::Unbalanced);

    const DownloadResult r = BalanceDownload(session);

    EXPECT_EQ(r.outcome, DownloadOutcome::Balanced);
    EXPECT_EQ(ctx.AppState, AppStateCode::Recording);
    EXPECT_FALSE(ctx.BalanceNeeded);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_EQ(Box(2).NeedBalance, 0);
    EXPECT_EQ(panel.boxStateShows, 2);
    EXPECT_EQ(panel.statusTexts.last(), QStringLiteral("泽  拓  仪  器  有  限  公  司"));
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_FALSE(panel.waitBoxOpen);
    // The texts number boxes from 1, so indexes 0 and 2 appear as 1 and 3.
    EXPECT_EQ(panel.waitLines,
              (QStringList{"正在恢复下位机状态，请等待...", "正在恢复下位机状态，1号机...",
                           "正在恢复下位机状态，3号机..."}));
    EXPECT_TRUE(panel.statusTexts.contains(QStringLiteral("起始测点：1  结束测点：10")));
    // Per box: range reply up to 2 s (answered at once here), 100 ms, the echo, 1 s.
    EXPECT_EQ(clock.PausedMs(), 2 * (100 + 1000));
}

TEST_F(DownloadTest, BoxThatStaysUnbalancedIsReportedAndNothingElseChanges) {
    Working({0, 1});
    ctx.AppState = AppStateCode::NoFile;
    ctx.BalanceNeeded = true;
    line.Box(1).SetState(sim::BoxState::Unbalanced);
    line.Box(1).SetStateAfterDownload(sim::BoxState::Unbalanced);

    const DownloadResult r = BalanceDownload(session);

    EXPECT_EQ(r.outcome, DownloadOutcome::NotAllBalanced);
    EXPECT_EQ(r.checkCode, 8);
    EXPECT_EQ(panel.MessageTexts(),
              QStringList{QStringLiteral("2号机未平衡,请先执行平衡操作或者进行平衡下传!")});
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
    // One unbalanced box holds back the whole result, although box 0 is balanced.
    EXPECT_TRUE(ctx.BalanceNeeded);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_EQ(panel.boxStateShows, 0);
    EXPECT_FALSE(panel.waitBoxOpen);
    EXPECT_FALSE(panel.statusTexts.contains(QStringLiteral("泽  拓  仪  器  有  限  公  司")));
}

TEST_F(DownloadTest, WithoutWorkingBoxesNothingHappens) {
    const DownloadResult r = BalanceDownload(session);
    // Working() was not called, so the run ends before a frame is sent or a wait box opens.
    EXPECT_EQ(r.outcome, DownloadOutcome::NoBoxes);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_TRUE(panel.calls.isEmpty());
}

}  // namespace
}  // namespace zt
