// On the in-process line under the virtual clock: a reply that reaches the program while
// it waits for another box, and the simulator's faults that only hit some replies.
#include "../measure/measure_fixture.h"
#include "data_reply.h"
#include "link/protocol.h"
#include "measure/single_sampling.h"

namespace zt {
namespace {

constexpr sim::Readings kBox0Readings{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

// Box 1 is silent while copies of box 0's reply reach the program as it waits for box 1:
// they are box 0's, never box 1's readings.
class StrayReply : public MeasureFixture {
  protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        Working({0, 1});
        path = Recording();
        line.Box(0).SetReadings(kBox0Readings);
        line.Box(1).SetState(sim::BoxState::Silent);
    }
    // The pass stores box 1 as unreliable, with the code of the last of its three
    // rejected replies, and none of box 0's readings.
    void ExpectBox1Refused(int code) {
        const SinglePassResult r = SinglePass(session, QStringLiteral("加载"));
        EXPECT_TRUE(r.stored);
        EXPECT_EQ(r.BoxCommError[0], 0);
        EXPECT_EQ(r.BoxCommError[1], -1);
        EXPECT_EQ(panel.MessageTexts(),
                  (QStringList{QStringLiteral("2号机传送采样数据错误\r 错误代码：%1").arg(code),
                               QStringLiteral("2号机箱通讯出错!")}));
        const SampleBlockArray stored = StoredSample(path, 1);
        EXPECT_EQ(stored[0].Readings[0], 11.0f);
        EXPECT_EQ(stored[1].SampleNote.text(), QStringLiteral("(数据不可靠)"));
        for (size_t p = 0; p < 10; ++p)
            EXPECT_NE(stored[1].Readings[p], stored[0].Readings[p]) << p;
    }
    const QByteArray copy = faults::DataReplyOf(0, kBox0Readings);
    QString path;
};

TEST_F(StrayReply, ALateRepeatOfTheOtherBoxIsRefused) {
    sim::ReplyFaults f;
    f.junkAfter = copy;  // each reply said again 400 ms later, while box 1 is waited for
    f.junkAfterDelayMs = 400;
    f.dataRepliesOnly = true;
    line.Box(0).SetFaults(f);
    ExpectBox1Refused(4);  // the first wait got the copy, the others nothing
}

TEST_F(StrayReply, ACopyInEveryWaitGivesTheHeaderCode) {
    panel.onStatusText = [this](const QString& text) {
        if (text == QStringLiteral("正在传送2号机采集数据，请等待..."))
            line.Inject(copy, (clock.MonotonicMs() + 500) * 1000);
    };
    ExpectBox1Refused(1);
}

TEST(SimFaults, EveryKthReplyIsFaulty) {
    sim::BoxLine line;
    sim::ReplyFaults f;
    f.keepBytes = 4;
    f.every = 3;
    line.AddBox(2).SetFaults(f);
    QList<qsizetype> sizes;
    for (int i = 0; i < 7; ++i) {
        const uint8_t query[] = {HeaderByte(2), kStatusQuery, 1, 60, 3, kEndOfFrame};
        line.Receive(query, int64_t{i} * 1'000'000);
        sizes << line.TakeOutput(int64_t{i} * 1'000'000 + 500'000).size();
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{10, 10, 4, 10, 10, 4, 10}));
}

}  // namespace
}  // namespace zt
