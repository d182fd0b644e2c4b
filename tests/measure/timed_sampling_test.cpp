// Timed sampling: intervals, averaging, the start waits, stopping, and the limits of the
// test file, on the virtual clock (a ten-hour interval costs no real time).

#include "measure/timed_sampling.h"

#include "measure/sample_command.h"
#include "measure/sampling_waits.h"
#include "measure/timed_plan.h"
#include "measure_fixture.h"

namespace zt {
namespace {

// Runs whole sampling commands against simulated boxes and a virtual clock, then checks the stored
// file, the panel's texts and the line log. A test adjusts the plan in the shared request,
// schedules events such as a stop by clock time or by reading number, and calls Run, which returns
// when the run has ended. Events must therefore be set up beforehand. Smaller tests check the
// parsing of typed intervals and counts without a session. The virtual clock starts at this
// moment, so expected times are worked out from it.
const QDateTime kStart(QDate(2024, 3, 1), QTime(9, 0, 0));

// Gives each test one working box, an open recording and a timed plan of three passes ten minutes
// apart. Tests change only what they need before calling Run.
class TimedTest : public MeasureFixture {
  protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        // Instant replies, so that a pass takes its fixed pauses alone and the countdown
        // starts on a known second.
        line.SetPacing(false);
        Working({0});
        path = Recording();
        request.timed = true;
        request.description = QStringLiteral("加载");
        // The plan has its own description besides the one in the request, so both are set alike.
        request.plan.description = request.description;
        request.plan.intervalSeconds = 600;
        request.plan.count = 3;
    }
    SampleResult Run() { return SampleCommand(session, request); }

    // Passes 30 s apart, each the mean of three readings.
    void AverageThree(int count) {
        request.plan.intervalSeconds = 30;
        request.plan.average = 3;
        request.plan.count = count;
    }
    // The plan as the sampling panel reads it from its boxes.
    void Typed(const char* interval, int unit, const char* count, const char* average) {
        // This replaces the whole plan, so changes to single fields, such as a shorter count, must
        // come after it.
        request.plan = ParseTimedTexts({request.description, QString::fromLatin1(interval), unit,
                                        QString::fromLatin1(count), QString::fromLatin1(average)});
    }
    // Runs f at the start of reading k of the run (1-based, counted over all passes).
    void AtReading(int k, std::function<void()> f) {
        // The panel shows this text once per reading, so counting it finds reading k. With three
        // readings per pass, reading 5 is the second of pass 2. The count lives in the mutable
        // lambda and starts at zero with each call of AtReading, which also replaces an earlier
        // hook.
        panel.onStatusText = [this, k, f = std::move(f), seen = 0](const QString& text) mutable {
            if (text == QStringLiteral("正在进行采样，请等待...") && ++seen == k) f();
        };
    }

    // The stored passes' times, from the file.
    std::vector<QDateTime> StoredTimes() {
        // Sample numbers in the file start at 1. The time is taken from the first box's block.
        std::vector<QDateTime> out;
        for (int n = 1; n <= ReadSampleCount(path); ++n)
            out.push_back(FromOleDate(StoredSample(path, n)[0].SampleTime));
        return out;
    }
    QStringList StoredNotes() {
        QStringList out;
        for (int n = 1; n <= ReadSampleCount(path); ++n)
            out << StoredSample(path, n)[0].SampleNote.text();
        return out;
    }
    // The filter keeps the order of display, so first and last are the start and the end of the
    // waiting.
    [[nodiscard]] QStringList Countdowns() const {
        return panel.statusTexts.filter(QStringLiteral("倒计时"));
    }

    QString path;
    SampleRequest request;
};

// A pass starts when the countdown reaches five seconds, so passes lie 600 - 5 = 595 s apart. The
// gap is the same both times, so the lead does not add up over the run.
TEST_F(TimedTest, TenMinuteIntervalStartsPassesFiveSecondsEarly) {
    const SampleResult r = Run();

    EXPECT_EQ(r.outcome, SampleOutcome::Timed);
    EXPECT_EQ(r.timed.end, TimedEnd::Completed);
    EXPECT_EQ(r.timed.passesStored, 3);
    const std::vector<QDateTime> times = StoredTimes();
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], kStart);
    EXPECT_EQ(times[0].secsTo(times[1]), 595);
    EXPECT_EQ(times[1].secsTo(times[2]), 595);
    EXPECT_EQ(StoredNotes(), (QStringList{"加载-1", "加载-2", "加载-3"}));
    EXPECT_EQ(StoredSample(path, 3)[0], Block(0));
    EXPECT_EQ(ctx.SampleCount, 3);
    EXPECT_EQ(ctx.CurrentSampleNo, 3);
    // The countdown runs from the start of the pass just taken, whose own pauses have used up the
    // first seconds of the 600.
    EXPECT_EQ(Countdowns().first(), QStringLiteral("等待下一次采样(倒计时)……00:09:58"));
    EXPECT_EQ(Countdowns().last(), QStringLiteral("等待下一次采样(倒计时)……00:00:05"));
    // The countdown sleeps a second at a time: no spinning on the clock.
    EXPECT_LT(clock.ConditionChecks(), 2 * 1200 + 100);
    EXPECT_EQ(panel.statusTexts.last(), QStringLiteral(" "));
    // The idle banner comes back just before the final blank text, so it is the last but one.
    EXPECT_EQ(panel.statusTexts.value(panel.statusTexts.size() - 2),
              QStringLiteral("泽  拓  仪  器  有  限  公  司"));
    EXPECT_TRUE(panel.calls.contains(QStringLiteral("TimedRunChanged(%1)")
                                         .arg(static_cast<int>(TimedRunState::Phase::Started))));
    EXPECT_FALSE(panel.stopButtonShown);
    EXPECT_TRUE(panel.timedParametersEnabled);
    EXPECT_TRUE(panel.sampleButtonEnabled);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_EQ(panel.passes.size(), 3u);
    EXPECT_EQ(panel.passes[2].sampleNo, 3);
}

// 36000 s less the five seconds of lead gives 35995, and the hours need both digits of their
// field.
TEST_F(TimedTest, IntervalOfTenHoursIsCountedWhole) {
    request.plan.intervalSeconds = 10 * 3600;
    request.plan.count = 2;
    (void)Run();
    const std::vector<QDateTime> times = StoredTimes();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].secsTo(times[1]), 10 * 3600 - 5);
    EXPECT_EQ(Countdowns().first(), QStringLiteral("等待下一次采样(倒计时)……09:59:58"));
}

// Unit 0 is seconds, 1 minutes and 2 hours; -1, no unit chosen, counts as seconds. Leading blanks
// are skipped and reading stops at the first character that is no digit, so " 7x" gives 7. Zero or
// empty text becomes 1.
TEST(IntervalTest, TypedValuesAndUnits) {
    EXPECT_EQ(IntervalSeconds("10", 1), 600);
    EXPECT_EQ(IntervalSeconds("10", 2), 36000);
    EXPECT_EQ(IntervalSeconds("24", 2), 86400);
    EXPECT_EQ(IntervalSeconds("0", 0), 1);
    EXPECT_EQ(IntervalSeconds("", -1), 1);
    EXPECT_EQ(IntervalSeconds(" 7x", -1), 7);
    // Twenty digits do not fit in 64 bits; the value is held at a ceiling of 10^12 instead of
    // wrapping.
    EXPECT_EQ(TypedNumber("99999999999999999999"), 1'000'000'000'000);
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(CountdownText(3725), QStringLiteral("01:02:05"));
}

TEST(TimedPlanTest, TypedTextsBecomeNumbersOfAtLeastOne) {
    struct Case {
        TimedTexts typed;
        int64_t interval, count, average;
        bool showCount, showAverage;
    };
    // The two show flags differ at 1: an average typed as 1 sets showAverage, while a count of 1
    // leaves showCount unset. Empty, zero and negative texts become 1 and set the flag in both
    // boxes. "12x" is read as 12 and sets none.
    const Case cases[] = {
        {{" 加载 ", "10", 1, "3", "2"}, 600, 3, 2, false, false},
        {{"加载", "0", -1, "0", "0"}, 1, 1, 1, true, true},
        {{"加载", "", 0, "", ""}, 1, 1, 1, true, true},
        {{"加载", "2", 2, "1", "1"}, 7200, 1, 1, false, true},
        {{"加载", "5", 0, "-3", "-4"}, 5, 1, 1, true, true},
        {{"加载", "40", 0, "99999", "12x"}, 40, 99999, 12, false, false},
    };
    for (const Case& c : cases) {
        const TimedPlan p = ParseTimedTexts(c.typed);
        const std::string at = c.typed.interval.toStdString() + "/" + c.typed.count.toStdString();
        EXPECT_EQ(p.description, QStringLiteral("加载")) << at;
        EXPECT_EQ(p.intervalSeconds, c.interval) << at;
        EXPECT_EQ(p.count, c.count) << at;
        EXPECT_EQ(p.average, c.average) << at;
        EXPECT_EQ(p.showCount, c.showCount) << at;
        EXPECT_EQ(p.showAverage, c.showAverage) << at;
        EXPECT_FALSE(p.waitForDay || p.waitForTime) << at;
    }
}

// The limits in these rows fit one reading per ten seconds and at least one: 5 s allows 1, a
// minute allows 6, and 30 s takes the 3 asked for. A refusal comes before any frame is sent.
TEST_F(TimedTest, TooManyReadingsForTheIntervalStartNothing) {
    struct Case {
        const char* interval;
        int unit;
        const char* average;
        const char* message;  // empty: the run starts
    };
    const Case cases[] = {
        {"5", 0, "2", "平均次数太多，超出采样间隔设置\r最大平衡次数1次"},
        {"1", 1, "7", "平均次数太多，超出采样间隔设置\r最大平衡次数6次"},
        {"30", 0, "3", ""},
    };
    for (const Case& c : cases) {
        // The rows share one panel and one line, so what an earlier row left there must go before
        // the checks of this one.
        panel.messages.clear();
        line.ClearLog();
        Typed(c.interval, c.unit, "1", c.average);
        const SampleResult r = Run();
        if (*c.message == '\0') {
            EXPECT_EQ(r.timed.end, TimedEnd::Completed) << c.interval;
            continue;
        }
        EXPECT_EQ(r.timed.end, TimedEnd::NotStarted) << c.interval;
        ASSERT_EQ(panel.messages.size(), 1u);
        EXPECT_EQ(panel.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(panel.messages[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(line.Log().empty());
        EXPECT_TRUE(panel.sampleButtonEnabled);
        EXPECT_GT(panel.averageFocus, 0);
    }
}

// Box 0 delivers a, b and c in turn. Point 0 gives (100 + 110 + 126) / 3 = 112, point 2 gives (300
// + 330 + 330) / 3 = 320, and point 9 gives (1000 - 1000 + 3000) / 3 = 1000, so signs count in the
// mean.
TEST_F(TimedTest, AverageOfThreeStoresTheMeansAtTheThirdReadingsTime) {
    AverageThree(2);
    const sim::Readings a{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    const sim::Readings b{110, 190, 330, 400, 500, 600, 700, 800, 900, -1000};
    const sim::Readings c{126, 210, 330, 400, 500, 600, 700, 800, 900, 3000};
    // Six readings are queued, one set of three per pass, so both passes should store the same
    // means.
    for (int pass = 0; pass < 2; ++pass)
        for (const sim::Readings& r : {a, b, c})
            line.Box(0).QueueReadings(r);

    const SampleResult r = Run();

    EXPECT_EQ(r.timed.passesStored, 2);
    EXPECT_EQ(StoredNotes(), (QStringList{"加载-1", "加载-2"}));
    const SampleBlockArray first = StoredSample(path, 1);
    EXPECT_EQ(first[0].Readings[0], 112.0f);
    EXPECT_EQ(first[0].Readings[1], 200.0f);
    EXPECT_EQ(first[0].Readings[2], 320.0f);
    EXPECT_EQ(first[0].Readings[9], 1000.0f);
    // Three broadcasts per pass; the pass carries the time of its third.
    std::vector<int64_t> broadcasts;
    for (const auto& rec : line.Log())
        if (rec.kind == sim::FrameRecord::Kind::Broadcast) broadcasts.push_back(rec.atUs / 1000);
    ASSERT_EQ(broadcasts.size(), 6u);
    // The log counts from the start of the clock, so adding its milliseconds to kStart gives the
    // wall time of the broadcast.
    const QDateTime third = kStart.addMSecs(broadcasts[2]);
    // The stored time has whole seconds, so the milliseconds of the expected time are cut off, not
    // rounded.
    EXPECT_EQ(FromOleDate(first[0].SampleTime),
              QDateTime(third.date(),
                        QTime(third.time().hour(), third.time().minute(), third.time().second())));
    EXPECT_GT(FromOleDate(first[0].SampleTime), kStart);
    EXPECT_EQ(StoredSample(path, 2)[0], Block(0));
    // The blocks in memory hold the mean as well, not the last raw reading, which was 126.
    EXPECT_EQ(Block(0).Readings[0], 112.0f);
}

TEST_F(TimedTest, PointThatOverflowedInAnyReadingHasNoMean) {
    AverageThree(1);
    // Reading 1 is still good and the overflow begins with reading 2. One bad reading is enough to
    // mark the mean of point 4, while its neighbour, point 3, keeps a normal one.
    AtReading(2, [&] { line.Box(0).SetOverflow(4, true); });
    (void)Run();
    const SampleBlockArray stored = StoredSample(path, 1);
    EXPECT_EQ(stored[0].Readings[4], kOverflowMark);
    EXPECT_EQ(stored[0].Readings[3], 1030.0f);
}

TEST_F(TimedTest, StopDuringTheCountdownEndsTheRun) {
    // 100 s falls in the first countdown, as the second pass is not due until 595 s. One pass is
    // therefore on file when the stop comes.
    clock.AtTime(100'000, [&] { ctx.StopRequest = true; });
    const SampleResult r = Run();
    EXPECT_EQ(r.timed.end, TimedEnd::Stopped);
    EXPECT_EQ(r.timed.passesStored, 1);
    EXPECT_EQ(ReadSampleCount(path), 1);
    EXPECT_EQ(panel.statusTexts.last(), QStringLiteral(" "));
    EXPECT_TRUE(panel.sampleButtonEnabled);
    EXPECT_FALSE(panel.stopButtonShown);
    EXPECT_FALSE(ctx.BusyFlag);
    // Noticed within a second of the click.
    EXPECT_LT(clock.MonotonicMs(), 101'500);
}

TEST_F(TimedTest, StopDuringAveragingStoresNothingForThatPass) {
    AverageThree(2);
    // Reading 5 is the second of three in pass 2. The unfinished mean is dropped, and the panel is
    // not shown that pass either.
    AtReading(5, [&] { ctx.StopRequest = true; });
    const SampleResult r = Run();
    EXPECT_EQ(r.timed.end, TimedEnd::Stopped);
    EXPECT_EQ(ReadSampleCount(path), 1);
    EXPECT_EQ(panel.passes.size(), 1u);
}

// The five seconds of lead apply to a start time too: a start set for 09:02:00 takes its pass at
// 09:01:55.
TEST_F(TimedTest, StartTimeTwoMinutesAheadCountsDownFirst) {
    request.plan.waitForTime = true;
    request.plan.startTime = QTime(9, 2, 0);
    request.plan.count = 1;
    (void)Run();
    EXPECT_EQ(Countdowns().first(), QStringLiteral("等待下一次采样(倒计时)……00:01:59"));
    EXPECT_EQ(Countdowns().last(), QStringLiteral("等待下一次采样(倒计时)……00:00:05"));
    ASSERT_EQ(StoredTimes().size(), 1u);
    EXPECT_EQ(StoredTimes()[0], QDateTime(QDate(2024, 3, 1), QTime(9, 1, 55)));
}

// A time earlier today does not mean the same time tomorrow: the pass is taken at once, without a
// countdown.
TEST_F(TimedTest, StartTimeAlreadyPassedStartsAtOnce) {
    request.plan.waitForTime = true;
    request.plan.startTime = QTime(8, 0, 0);
    request.plan.count = 1;
    (void)Run();
    EXPECT_TRUE(Countdowns().isEmpty());
    EXPECT_EQ(StoredTimes().at(0), kStart);
}

// Waiting for a day has no lead, unlike waiting for a time. The text appears once a second from
// 23:59:50 to 23:59:59, ten times, and the pass is taken at midnight exactly.
TEST_F(TimedTest, StartDayTomorrowWaitsForMidnight) {
    clock.SetWallClock(QDateTime(QDate(2024, 3, 1), QTime(23, 59, 50)));
    request.plan.waitForDay = true;
    request.plan.startDay = QDate(2024, 3, 2);
    request.plan.count = 1;
    (void)Run();
    const QStringList waits = panel.statusTexts.filter(QStringLiteral("正在等待采样时刻..."));
    ASSERT_EQ(waits.size(), 10);
    EXPECT_EQ(waits.first(), QStringLiteral("2024-03-01 23:59:50正在等待采样时刻..."));
    EXPECT_EQ(waits.last(), QStringLiteral("2024-03-01 23:59:59正在等待采样时刻..."));
    EXPECT_EQ(StoredTimes().at(0), QDateTime(QDate(2024, 3, 2), QTime(0, 0, 0)));
}

TEST_F(TimedTest, StopWhileWaitingForTheDayTakesNoPass) {
    request.plan.waitForDay = true;
    request.plan.startDay = QDate(2024, 3, 5);
    // The start day is four days off, so only the stop can end this wait.
    clock.AtTime(3000, [&] { ctx.StopRequest = true; });
    const SampleResult r = Run();
    EXPECT_EQ(r.timed.end, TimedEnd::Stopped);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_EQ(ReadSampleCount(path), 0);
}

TEST_F(TimedTest, StartWaitsKeepTheOtherCommandsAway) {
    request.plan.waitForDay = true;
    request.plan.startDay = QDate(2024, 3, 5);
    bool busyWhileWaiting = false;
    // The flag has to be read inside the wait, since it is cleared again by the time Run returns.
    // The same event stops the run, which would otherwise wait until 5 March.
    clock.AtTime(2000, [&] {
        busyWhileWaiting = ctx.BusyFlag;
        ctx.StopRequest = true;
    });
    (void)Run();
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_FALSE(ctx.BusyFlag);
}

TEST_F(TimedTest, CountZeroRunsOnePassAndShowsOne) {
    Typed("10", 1, "0", "0");
    const SampleResult r = Run();
    EXPECT_EQ(r.timed.passesStored, 1);
    // The corrected number is put into each box exactly once.
    EXPECT_EQ(panel.countTexts, QStringList{"1"});
    EXPECT_EQ(panel.averageTexts, QStringList{"1"});
    EXPECT_EQ(StoredNotes(), QStringList{"加载-1"});
}

// The boxes show the numbers taken once the run takes them, and only the ones typed out
// of range: a run refused before (no test file) leaves every text as typed.
TEST_F(TimedTest, TypedTextsAreCorrectedOnlyByARunThatTakesThem) {
    Typed("10", 1, "4", "2");
    // Shortens the run to one pass. The flags from the typed 4 and 2 stay as parsed, so neither
    // box is rewritten.
    request.plan.count = 1;
    (void)Run();
    EXPECT_TRUE(panel.countTexts.isEmpty());
    EXPECT_TRUE(panel.averageTexts.isEmpty());

    // Without a test file the run is refused before it takes the numbers, so the zeros stay in the
    // boxes although both are flagged for correction.
    ctx.DefinedFile.clear();
    Typed("10", 1, "0", "0");
    EXPECT_EQ(Run().outcome, SampleOutcome::NoTestFile);
    EXPECT_TRUE(panel.countTexts.isEmpty());
    EXPECT_TRUE(panel.averageTexts.isEmpty());
}

TEST_F(TimedTest, RunThatFillsTheFileStopsAndKeepsEverything) {
    // A file that holds 32766 samples already (their bytes do not matter here).
    {
        // The file is stretched to where record 32767 begins, leaving room for exactly one more
        // sample. The block closes around f before the header is written through ctx.
        QFile f(path);
        ASSERT_TRUE(f.resize(SampleRecordOffset(1, kMaxSampleCount)));
    }
    ctx.SampleCount = kMaxSampleCount - 1;
    ASSERT_TRUE(ctx.WriteHeader(ctx).status);  // the count on file is the one in memory
    request.plan.intervalSeconds = 1;
    request.plan.count = 5;

    const SampleResult r = Run();

    // Pass 1 becomes sample 32767 and fills the file. Pass 2 cannot be stored, which ends the run
    // with three of the five passes untried.
    EXPECT_EQ(r.timed.end, TimedEnd::StoreFailed);
    EXPECT_EQ(r.timed.passesStored, 1);
    EXPECT_EQ(ReadSampleCount(path), kMaxSampleCount);
    ASSERT_EQ(panel.messages.size(), 1u);
    EXPECT_TRUE(panel.messages[0].text.startsWith(
        QStringLiteral("数据文件已存满32767次采样,本次采样数据未保存!")));
    EXPECT_TRUE(panel.messages[0].text.contains(QStringLiteral("定时采样已停止")));
    // The pass that could not be stored still reaches the panel, so two are shown while one is on
    // file.
    EXPECT_EQ(panel.passes.size(), 2u);
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.sampleButtonEnabled);
}

TEST_F(TimedTest, FailingBoxIsReportedPerPassAndItsMeanIsMarkedUnreliable) {
    Working({0, 1});
    // The recording is made anew because the one from SetUp was made for a single box.
    path = Recording();
    line.Box(1).SetState(sim::BoxState::Silent);
    request.plan.count = 1;
    (void)Run();
    ASSERT_EQ(panel.passes.size(), 1u);
    // Boxes are indexed from 0 in the code but numbered from 1 for the operator, so index 1 is
    // reported as box 2.
    EXPECT_EQ(panel.passes[0].unreliableBoxes, QList<int>{2});
    EXPECT_EQ(StoredSample(path, 1)[0].SampleNote.text(), QStringLiteral("加载-1"));
    // Only the failing box has its note replaced by the warning; box 0 keeps the numbered
    // description.
    EXPECT_EQ(StoredSample(path, 1)[1].SampleNote.text(), QStringLiteral("(数据不可靠)"));
    // The transfer error goes to the message list with its box and time, and no box
    // waits for a click: the run keeps its schedule.
    EXPECT_TRUE(panel.messages.empty());
    ASSERT_EQ(panel.notices.size(), 1u);
    EXPECT_EQ(panel.notices[0].text, QStringLiteral("2号机传送采样数据错误\r 错误代码：4"));
    EXPECT_EQ(panel.notices[0].box, 2);
    EXPECT_EQ(panel.notices[0].time.date(), kStart.date());
}

// Nobody at the desk: a message box would stay open until Monday.
class AbsentOperator : public MeasurePanel {
  public:
    explicit AbsentOperator(VirtualClock& clock) : clock_(clock) {}
    MsgAnswer ShowMessage(const Message& message) override {
        // Two days pass before the answer comes back, so a single message box during the run would
        // ruin the spacing of the passes.
        clock_.Advance(int64_t{48} * 3600 * 1000);
        return MeasurePanel::ShowMessage(message);
    }

  private:
    VirtualClock& clock_;
};

// Errors of a silent box must go to the notices and never wait for a click. Twenty passes at 60 s
// must keep their steady 55 s spacing, which also shows that the time lost on the silent box fits
// within the interval.
TEST_F(TimedTest, ABoxThatNeverAnswersCostsNoPassOfARunNobodyWatches) {
    Working({0, 1});
    path = Recording();
    line.Box(1).SetState(sim::BoxState::Silent);
    request.plan.intervalSeconds = 60;
    request.plan.count = 20;
    AbsentOperator absent(clock);
    // The absent operator takes both panel places of the session, so messages and notices land
    // there and not in the fixture's panel.
    BoxSession watched{ctx, link, clock, absent, absent};

    const SampleResult r = SampleCommand(watched, request);

    EXPECT_EQ(r.timed.end, TimedEnd::Completed);
    EXPECT_EQ(r.timed.passesStored, 20);
    const std::vector<QDateTime> times = StoredTimes();
    ASSERT_EQ(times.size(), 20u);
    for (size_t n = 1; n < times.size(); ++n)
        EXPECT_EQ(times[n - 1].secsTo(times[n]), 55) << "pass " << n + 1;
    EXPECT_TRUE(absent.messages.empty());
    // One notice per pass: a repeated error is not merged with the earlier ones.
    ASSERT_EQ(absent.notices.size(), 20u);
    for (const Notice& n : absent.notices)
        EXPECT_EQ(n.box, 2);
    EXPECT_EQ(StoredSample(path, 20)[1].SampleNote.text(), QStringLiteral("(数据不可靠)"));
}

}  // namespace
}  // namespace zt
