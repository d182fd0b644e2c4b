// Foreign bytes in front of one reply on a line paced at 1200 bit/s: the reply is still
// read whole, and nothing of it reaches the exchanges with the boxes after it.
#include "../measure/measure_fixture.h"
#include "link/protocol.h"
#include "measure/balance.h"
#include "measure/discovery.h"
#include "measure/single_sampling.h"

namespace zt {
namespace {

// The reply that gets the foreign bytes.
enum class Target { StatusReply, BalanceReply, SampleReply };

struct ForeignCase {
    const char* name;
    Target target;
    int box;    // whose reply; the line holds boxes 0, 1 and 2
    int bytes;  // how many foreign bytes come first
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.name;
}

// Bytes that are the header of no box, with the end byte and the broadcast header among
// them, so that a reply cut at the wrong place could still look finished.
QByteArray Junk(int n) {
    static const char kPool[] = {'\x00', '\xFF', '\x7F', '\x13', '\x55', '\x03'};
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += kPool[i % static_cast<int>(sizeof kPool)];
    return out;
}

// What box jh measures: its balance pass, then one sample pass with distinct readings.
int Reading(int jh, int pass, int point) {
    return 1000 * (jh + 1) + 10 * point + pass * (100 + 7 * point);
}

class ForeignBytes : public MeasureFixture, public ::testing::WithParamInterface<ForeignCase> {
  protected:
    static constexpr int kBoxes = 3;

    void SetUp() override {
        MeasureFixture::SetUp();
        ASSERT_TRUE(line.Paced());
        for (int jh = 0; jh < kBoxes; ++jh) {
            line.AddBox(jh, sim::BoxState::Unbalanced)
                .SetReadingFunction([jh](int pass, int point) { return Reading(jh, pass, point); });
        }
    }

    // The foreign bytes go in front of the next reply of that kind from the box.
    void Arm(const ForeignCase& c) {
        sim::ReplyFaults f;
        f.junkBefore = Junk(c.bytes);
        f.count = 1;
        f.dataRepliesOnly = c.target != Target::StatusReply;
        line.Box(c.box).SetFaults(f);
    }

    [[nodiscard]] int Reads(int jh) const { return CountFrames(jh, kReadCommand); }
    [[nodiscard]] int Queries(int jh) const { return CountFrames(jh, kStatusQuery); }
};

TEST_P(ForeignBytes, EveryBoxIsReadWholeAndOnlyOnce) {
    const ForeignCase& c = GetParam();
    if (c.target == Target::StatusReply) Arm(c);
    CheckJiXiang(session);
    ASSERT_EQ(ctx.WorkingBoxCount, kBoxes);
    for (int jh = 0; jh < kBoxes; ++jh) {
        EXPECT_EQ(Box(jh).Status, 1) << jh;
        EXPECT_EQ(Box(jh).NeedBalance, 1) << jh;
        EXPECT_EQ(Queries(jh), 1) << jh;
    }

    if (c.target == Target::BalanceReply) Arm(c);
    const QString path = Recording();
    ASSERT_EQ(Balance(session, {}).outcome, BalanceOutcome::Balanced);
    for (int jh = 0; jh < kBoxes; ++jh) {
        EXPECT_EQ(Reads(jh), 1) << "balance of box " << jh;
        for (int j = 0; j < 10; ++j) {
            const auto sj = static_cast<size_t>(j);
            EXPECT_EQ(Box(jh).BalanceValue[sj], Reading(jh, 0, j)) << jh << ':' << j;
            EXPECT_EQ(Box(jh).Unbalanced[sj], 0) << jh << ':' << j;
        }
    }

    if (c.target == Target::SampleReply) Arm(c);
    const SinglePassResult pass = SinglePass(session, QStringLiteral("加载"));
    ASSERT_TRUE(pass.stored);
    const SampleBlockArray stored = StoredSample(path, 1);
    for (int jh = 0; jh < kBoxes; ++jh) {
        const auto sjh = static_cast<size_t>(jh);
        EXPECT_EQ(Reads(jh), 2) << "pass of box " << jh;
        EXPECT_EQ(pass.BoxCommError[sjh], 0) << jh;
        EXPECT_EQ(stored[sjh].SampleNote.text(), QStringLiteral("加载")) << jh;
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(stored[sjh].Readings[static_cast<size_t>(j)],
                      static_cast<float>(Reading(jh, 1, j) - Reading(jh, 0, j)))
                << jh << ':' << j;
        }
    }
    EXPECT_TRUE(panel.messages.empty()) << panel.MessageTexts().join('|').toStdString();
}

const ForeignCase kCases[] = {
    {"StatusOne", Target::StatusReply, 1, 1},
    {"StatusTwo", Target::StatusReply, 1, 2},
    {"StatusThree", Target::StatusReply, 1, 3},
    {"StatusNine", Target::StatusReply, 1, 9},
    {"StatusThirteen", Target::StatusReply, 0, 13},
    {"FirstBalanceOne", Target::BalanceReply, 0, 1},
    {"FirstBalanceTwo", Target::BalanceReply, 0, 2},
    {"FirstBalanceThree", Target::BalanceReply, 0, 3},
    {"FirstBalanceNine", Target::BalanceReply, 0, 9},
    {"FirstBalanceThirteen", Target::BalanceReply, 0, 13},
    {"MiddleBalanceOne", Target::BalanceReply, 1, 1},
    {"MiddleBalanceThree", Target::BalanceReply, 1, 3},
    {"MiddleBalanceThirteen", Target::BalanceReply, 1, 13},
    {"LastBalanceTwo", Target::BalanceReply, 2, 2},
    {"LastBalanceNine", Target::BalanceReply, 2, 9},
    {"SampleOne", Target::SampleReply, 0, 1},
    {"SampleTwo", Target::SampleReply, 0, 2},
    {"SampleThree", Target::SampleReply, 0, 3},
    {"SampleNine", Target::SampleReply, 0, 9},
    {"SampleThirteen", Target::SampleReply, 1, 13},
};

INSTANTIATE_TEST_SUITE_P(PacedLine, ForeignBytes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A box whose every reply carries foreign bytes is still read on every pass.
TEST_F(ForeignBytes, ABoxThatAlwaysEchoesIsReadEveryPass) {
    line.Box(1).SetFaults({.junkBefore = Junk(4)});
    CheckJiXiang(session);
    const QString path = Recording();
    ASSERT_EQ(Balance(session, {}).outcome, BalanceOutcome::Balanced);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(SinglePass(session, QStringLiteral("加载")).stored);
    EXPECT_EQ(Reads(1), 4);
    EXPECT_EQ(StoredSample(path, 3)[1].SampleNote.text(), QStringLiteral("加载"));
    EXPECT_TRUE(panel.messages.empty()) << panel.MessageTexts().join('|').toStdString();
}

// A reply that really is cut short is still reported, and the next box is read cleanly.
TEST_F(ForeignBytes, AReplyCutShortBehindForeignBytesIsReported) {
    CheckJiXiang(session);
    const QString path = Recording();
    ASSERT_EQ(Balance(session, {}).outcome, BalanceOutcome::Balanced);
    line.Box(0).SetFaults({.junkBefore = Junk(3), .keepBytes = 60, .dataRepliesOnly = true});
    const SinglePassResult pass = SinglePass(session, QStringLiteral("加载"));
    ASSERT_TRUE(pass.stored);
    EXPECT_EQ(pass.BoxCommError[0], -1);
    EXPECT_EQ(pass.BoxCommError[1], 0);
    const SampleBlockArray stored = StoredSample(path, 1);
    EXPECT_EQ(stored[0].SampleNote.text(), QStringLiteral("(数据不可靠)"));
    EXPECT_EQ(stored[1].Readings[4], static_cast<float>(Reading(1, 1, 4) - Reading(1, 0, 4)));
    EXPECT_FALSE(panel.messages.empty());
}

}  // namespace
}  // namespace zt
