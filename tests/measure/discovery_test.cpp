// Finding the boxes and re-checking their state.
#include "measure/discovery.h"

#include <gtest/gtest.h>

#include "../link/link_fixture.h"
#include "link/protocol.h"
#include "model/box_table.h"

namespace zt {
namespace {

using sim::BoxState;

// Checks how boxes are found and re-checked over the simulated line, from the search at startup
// and the one started by the user to the survey that stores nothing. A search queries the 16
// addresses in order and turns the answers into Status, BoxMask, the working list and
// BalanceNeeded, which the tests read back from ctx. CheckBoxStates then works only on that list,
// so its tests fill the list first. Box indexes run from 0 to 15, while the working list and the
// texts on the panel count from 1.
class DiscoveryTest : public LinkFixture {
  protected:
    void SetUp() override {
        LinkFixture::SetUp();
        // The defaults come first and Status is zeroed after them. Zero then means not queried,
        // which can be told from 1 for a usable box and -1 for one that failed the search.
        SetDefaultParams(ctx.BoxTable);
        for (auto& box : ctx.BoxTable)
            box.Status = 0;
    }
    // Counts the status queries sent, whether or not a box answered, so retries show up in the
    // number.
    [[nodiscard]] int StatusQueries() const {
        int n = 0;
        for (const auto& r : line.Log())
            if (r.kind == sim::FrameRecord::Kind::Command && r.code == kStatusQuery) ++n;
        return n;
    }
    // Copies only the first WorkingBoxCount entries, because the rest of the array is not part of
    // the list.
    [[nodiscard]] std::vector<int16_t> Working() const {
        return {ctx.WorkingBoxes.begin(), ctx.WorkingBoxes.begin() + ctx.WorkingBoxCount};
    }
};

TEST_F(DiscoveryTest, StartupSearchOfAMixedLine) {
    line.AddBox(0, BoxState::Balanced);
    line.AddBox(5, BoxState::Unbalanced);
    line.AddBox(9, BoxState::Error);
    // Cleared beforehand so that the ones found below must come from the search.
    ctx.BoxTable[5].Unbalanced.fill(0);
    // An odd value that would be lost if the search rewrote the record.
    ctx.BoxTable[9].BoxNo = 77;
    StartupSearch(session);

    // An error answer is treated like silence here: box 9 gets -1 as well.
    for (int jh = 0; jh < 16; ++jh)
        EXPECT_EQ(ctx.BoxTable[static_cast<size_t>(jh)].Status, jh == 0 || jh == 5 ? 1 : -1) << jh;
    // One bit per usable box: bit 0 gives 0x01 and bit 5 gives 0x20, together 0x21.
    EXPECT_EQ(ctx.BoxMask, 0x21u);
    // Indexes 0 and 5 are listed as 1 and 6.
    EXPECT_EQ(Working(), (std::vector<int16_t>{1, 6}));
    EXPECT_EQ(ctx.BoxTable[0].NeedBalance, 0);
    EXPECT_EQ(ctx.BoxTable[5].NeedBalance, 1);
    EXPECT_EQ(ctx.BoxTable[5].BoxNo, 5);
    EXPECT_EQ(ctx.BoxTable[9].BoxNo, 77);  // an error answer leaves the record alone
    for (int j = 0; j < 60; ++j)
        EXPECT_EQ(ctx.BoxTable[5].Unbalanced[static_cast<size_t>(j)], 1);
    // The query covers points 1 to 60, so index 60 is the first one that must stay untouched.
    EXPECT_EQ(ctx.BoxTable[5].Unbalanced[60], 0);
    EXPECT_TRUE(ctx.BalanceNeeded);
    EXPECT_FALSE(ctx.BusyFlag);

    // Remote work three times, then one query per address, in order.
    ASSERT_GE(line.Log().size(), 19u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(line.Log()[static_cast<size_t>(i)].kind, sim::FrameRecord::Kind::Remote);
    // A search asks each address once, without repeating the query to silent ones.
    EXPECT_EQ(StatusQueries(), 16);
    EXPECT_EQ(Frames().front(), QStringLiteral("box 0 status query 1..60 (3), answered"));
    EXPECT_EQ(Frames().back(), QStringLiteral("box 15 status query 1..60 (3), no answer"));

    EXPECT_EQ(panel.waitLines.value(0), QStringLiteral("正在查找机箱…COM1"));
    EXPECT_EQ(panel.cancelCaption, QStringLiteral("结束查找(&E)"));
    EXPECT_EQ(panel.secondLines.size(), 16);
    // The third line belongs to index 2.
    EXPECT_EQ(panel.secondLines.value(2), QStringLiteral("查找机箱号:3 / 16"));
    EXPECT_FALSE(panel.waitBoxOpen);
    EXPECT_TRUE(panel.messages.empty());
}

TEST_F(DiscoveryTest, APortThatWillNotOpenIsTold) {
    // The fixture starts with an open link, so it is closed first to make OpenLink do the work.
    link.CloseLink();
    transport.SetOpenFails(true);
    ctx.ComPortNo = 7;
    EXPECT_FALSE(OpenLink(link, panel));
    EXPECT_FALSE(ctx.LinkOpen);
    EXPECT_EQ(transport.SelectedPort(), 7);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("该端口正被使用!"));
    EXPECT_EQ(panel.messages[0].title, QStringLiteral("警告"));
    EXPECT_EQ(panel.messages[0].icon, MsgIcon::Information);
}

TEST_F(DiscoveryTest, StartupSearchNeedsAnOpenLink) {
    line.AddBox(0);
    link.CloseLink();
    StartupSearch(session);
    EXPECT_TRUE(line.Log().empty());
    // Zero rather than -1 shows that the search did not even start.
    EXPECT_EQ(ctx.BoxTable[0].Status, 0);
    EXPECT_TRUE(panel.calls.isEmpty());
}

TEST_F(DiscoveryTest, BalanceNeededIsSetWhenAnyBoxAnsweredUnbalanced) {
    struct Case {
        std::vector<std::pair<int, BoxState>> boxes;
        bool before;
        bool after;
    };
    // A case with at least one balanced or unbalanced answer sets the flag anew. Without such an
    // answer, as on an empty line or with only an error, the earlier value stays.
    const Case cases[] = {
        {{{0, BoxState::Balanced}, {3, BoxState::Balanced}}, true, false},
        {{{0, BoxState::Balanced}, {3, BoxState::Unbalanced}}, false, true},
        // The box queried last does not decide: a balanced box after an unbalanced one.
        {{{0, BoxState::Unbalanced}, {3, BoxState::Balanced}}, false, true},
        {{}, true, true},
        {{}, false, false},
        {{{2, BoxState::Error}}, false, false},
    };
    for (const Case& c : cases) {
        // Boxes added by the previous case would still answer, so every address is silenced first.
        for (int jh = 0; jh < 16; ++jh)
            line.Box(jh).SetState(BoxState::Silent);
        for (const auto& [jh, state] : c.boxes)
            line.AddBox(jh, state);
        ctx.BalanceNeeded = c.before;
        CheckJiXiang(session);
        EXPECT_EQ(ctx.BalanceNeeded, c.after) << c.boxes.size() << " boxes, before " << c.before;
    }
}

TEST_F(DiscoveryTest, FindBoxesCancelledAfterTheFourthBox) {
    for (int jh = 0; jh < 16; ++jh)
        line.AddBox(jh);
    // With the old Status at 1, a zero afterwards proves that the search clears earlier results.
    for (auto& box : ctx.BoxTable)
        box.Status = 1;  // what the last search found
    panel.portChoice = {true, 2};
    // The cancel arrives while the text for the fourth address is shown. That address is still
    // queried and the search stops before the fifth, which gives four queries.
    panel.onSecondLine = [&](const QString& text) {
        if (text == QStringLiteral("查找机箱号:4 / 16")) ctx.SearchCancel = true;
    };
    ASSERT_TRUE(FindBoxes(session));

    EXPECT_EQ(StatusQueries(), 4);
    // Addresses that were not reached end at 0, not at -1, since nothing is known about them.
    for (int jh = 0; jh < 16; ++jh)
        EXPECT_EQ(ctx.BoxTable[static_cast<size_t>(jh)].Status, jh < 4 ? 1 : 0) << jh;
    // Bits 0 to 3 are set: 1 + 2 + 4 + 8 = 0x0F.
    EXPECT_EQ(ctx.BoxMask, 0x0Fu);
    EXPECT_EQ(Working(), (std::vector<int16_t>{1, 2, 3, 4}));
    EXPECT_EQ(ctx.ComPortNo, 2);
    EXPECT_EQ(transport.SelectedPort(), 2);
    EXPECT_EQ(panel.waitLines.last(), QStringLiteral("正在查找机箱…COM2"));
    EXPECT_FALSE(ctx.BusyFlag);
    // The window is brought up to date afterwards.
    const QStringList tail = panel.calls.mid(panel.calls.size() - 3);
    // The order counts: the wait box is closed before the panel is told that the boxes have
    // changed.
    EXPECT_EQ(tail,
              (QStringList{"CommandStateChanged(0)", "CloseWaitBox()", "BoxesChanged(searched)"}));
}

TEST_F(DiscoveryTest, FindBoxesWhileBrowsingAsksFirst) {
    line.AddBox(1);
    ctx.AppState = AppStateCode::Browsing;
    panel.answers = {MsgAnswer::No};
    EXPECT_FALSE(FindBoxes(session));
    // Answering No must leave before the port is touched, so no dialog appears and the link stays
    // open.
    EXPECT_EQ(panel.portDialogs, 0);
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
    EXPECT_TRUE(ctx.LinkOpen);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("目前正处于打开文件状态，是否关闭打开操作?"));
    EXPECT_EQ(panel.messages[0].buttons, MsgButtons::YesNo);

    panel.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(FindBoxes(session));
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
    EXPECT_TRUE(panel.calls.contains("BrowsingClosed()"));
    EXPECT_EQ(ctx.BoxTable[1].Status, 1);
}

TEST_F(DiscoveryTest, CancelledPortDialogLeavesThePortClosed) {
    line.AddBox(0);
    ctx.ComPortNo = 7;
    // Port 3 comes with a refused dialog and must be ignored, so ComPortNo stays at 7.
    panel.portChoice = {false, 3};
    EXPECT_FALSE(FindBoxes(session));
    EXPECT_EQ(panel.portDialogStart, 7);
    EXPECT_EQ(ctx.ComPortNo, 7);
    // The port is closed before the dialog is shown and a cancel does not open it again.
    EXPECT_FALSE(ctx.LinkOpen);
    EXPECT_FALSE(transport.IsOpen());
    EXPECT_EQ(QueryBoxState(link, 0), kBoxAbsent);  // every exchange now times out
    EXPECT_TRUE(line.Log().empty());
}

TEST_F(DiscoveryTest, PortThatWillNotOpenStopsTheSearch) {
    line.AddBox(0);
    transport.SetOpenFails(true);
    EXPECT_FALSE(FindBoxes(session));
    EXPECT_EQ(panel.MessageTexts(), QStringList{QStringLiteral("该端口正被使用!")});
    EXPECT_TRUE(line.Log().empty());
    EXPECT_FALSE(ctx.LinkOpen);
}

// Adds a helper that builds the working list directly, without a search. It hides the inherited
// Working() that takes no arguments, so a test of this class that wants to read the list must name
// DiscoveryTest::Working().
class CheckBoxStatesTest : public DiscoveryTest {
  protected:
    void Working(std::initializer_list<int> boxes) {
        for (const int jh : boxes)
            ctx.BoxTable[static_cast<size_t>(jh)].Status = 1;
        // The list is built from Status, so the flags have to be set before this call.
        ctx.WorkingBoxCount = BuildWorkingList(ctx);
    }
};

TEST_F(CheckBoxStatesTest, SilentBoxIsQueriedThreeTimesThenReported) {
    // No box was added at address 0, so the queries to it go unanswered.
    Working({0});
    EXPECT_EQ(CheckBoxStates(session), kBoxAbsent);
    EXPECT_EQ(StatusQueries(), 3);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_EQ(panel.messages[0].text, QStringLiteral("1号机丢失,请检查电源状态!"));
    EXPECT_EQ(panel.messages[0].title, QStringLiteral("警告"));
    EXPECT_EQ(panel.messages[0].icon, MsgIcon::Information);
}

TEST_F(CheckBoxStatesTest, NoWorkingBoxAsksNothing) {
    // An empty list gives the error result, although no box failed and no message is shown.
    EXPECT_EQ(CheckBoxStates(session), kBoxError);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_TRUE(panel.messages.empty());
}

TEST_F(CheckBoxStatesTest, AnswersAndTheirMessages) {
    struct Case {
        BoxState state;
        int result;
        const char* message;  // after the box number; empty: none
        int16_t needBalance;
    };
    const Case cases[] = {
        {BoxState::Balanced, kBoxBalanced, "", 0},
        {BoxState::Unbalanced, kBoxUnbalanced, "号机未平衡,请先执行平衡操作或者进行平衡下传!", 1},
        {BoxState::Error, kBoxError, "号机通讯出错!", 5},
    };
    Working({6});
    for (const Case& c : cases) {
        panel.messages.clear();
        line.AddBox(6, c.state);
        // Five is a marker: a balanced answer replaces it with 0, an unbalanced one with 1, and an
        // error leaves it alone.
        ctx.BoxTable[6].NeedBalance = 5;
        EXPECT_EQ(CheckBoxStates(session), c.result) << c.message;
        EXPECT_EQ(ctx.BoxTable[6].NeedBalance, c.needBalance) << c.message;
        // Index 6 is shown as 7, and an empty text stands for no message at all.
        const QStringList want =
            *c.message ? QStringList{QStringLiteral("7") + QString::fromUtf8(c.message)}
                       : QStringList{};
        EXPECT_EQ(panel.MessageTexts(), want);
    }
}

TEST_F(CheckBoxStatesTest, BoxThatAnswersOnTheThirdTryPasses) {
    Working({2});
    // The first two replies lose all their bytes and the third arrives whole, just within the
    // three tries.
    line.AddBox(2).SetFaults({.keepBytes = 0, .count = 2});
    EXPECT_EQ(CheckBoxStates(session), kBoxBalanced);
    EXPECT_EQ(StatusQueries(), 3);
    EXPECT_TRUE(panel.messages.empty());
}

TEST_F(CheckBoxStatesTest, ResultIsTheLastFailingBox) {
    Working({1, 4, 8});
    line.AddBox(1, BoxState::Unbalanced);
    line.AddBox(4, BoxState::Balanced);
    line.AddBox(8, BoxState::Error);
    // The result holds one code only, so the error of box 8 replaces the unbalanced result of box
    // 1. The balanced box between them does not reset anything, and both failures still get their
    // own message.
    EXPECT_EQ(CheckBoxStates(session), kBoxError);
    EXPECT_EQ(panel.MessageTexts(),
              (QStringList{QStringLiteral("2号机未平衡,请先执行平衡操作或者进行平衡下传!"),
                           QStringLiteral("9号机通讯出错!")}));
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

TEST_F(DiscoveryTest, SurveyOfALineLeavesTheRecordsAlone) {
    line.SetRequireRemote(true);
    line.AddBox(0, BoxState::Balanced);
    line.AddBox(5, BoxState::Unbalanced);
    line.AddBox(9, BoxState::Error);
    // A copy of the whole table, so that a change to any record is noticed.
    const auto before = ctx.BoxTable;
    const LineSurvey survey = SurveyLine(session);
    // Starts as zeros, which is the answer expected from the addresses without a box.
    std::array<int, 16> want{};
    want[0] = kBoxBalanced;
    want[5] = kBoxUnbalanced;
    want[9] = kBoxError;
    EXPECT_EQ(survey.answers, want);
    // Box 9 answered with an error and gets no bit; with it the mask would be 0x221.
    EXPECT_EQ(survey.mask, 0x21u);
    EXPECT_TRUE(survey.AnyAnswered());
    EXPECT_EQ(ctx.BoxTable, before);
    EXPECT_FALSE(line.Box(0).Remote());  // back to local work
    // The switch back to local work must be the last frame, after the queries are done.
    EXPECT_EQ(line.Log().back().kind, sim::FrameRecord::Kind::Local);

    line.Box(9).SetState(BoxState::Silent);
    line.Box(0).SetState(BoxState::Silent);
    line.Box(5).SetState(BoxState::Silent);
    // With these three silent no box is left to answer, so a second survey must not repeat the
    // first result.
    EXPECT_FALSE(SurveyLine(session).AnyAnswered());
}

}  // namespace
}  // namespace zt
