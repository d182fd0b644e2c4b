// The two clocks: the virtual one the tests run on, and the real one's event-loop wait.
#include "link/clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "link/virtual_clock.h"

namespace zt {
namespace {

TEST(VirtualClockTest, PausesAndWaitsMoveTimeWithoutCost) {
    VirtualClock clock(QDateTime(QDate(2024, 5, 6), QTime(23, 59, 58)));
    clock.Pause(5000);
    EXPECT_EQ(clock.MonotonicMs(), 5000);
    EXPECT_EQ(clock.Now(), QDateTime(QDate(2024, 5, 7), QTime(0, 0, 3)));
    EXPECT_FALSE(clock.WaitFor(600'000, {}));
    EXPECT_EQ(clock.MonotonicMs(), 605'000);
    EXPECT_EQ(clock.PausedMs(), 5000);
    EXPECT_EQ(clock.WaitedMs(), 600'000);
}

TEST(VirtualClockTest, WaitEndsAtTheFirstWakeUpWhoseConditionHolds) {
    VirtualClock clock;
    bool ready = false;
    clock.WakeAt(300);
    clock.AtTime(700, [&] { ready = true; });
    clock.WakeAt(900);
    EXPECT_TRUE(clock.WaitFor(2000, [&] { return ready; }));
    EXPECT_EQ(clock.MonotonicMs(), 700);
    // Looked at the start, at the wake-up at 300 and at the event at 700.
    EXPECT_EQ(clock.ConditionChecks(), 3);
}

TEST(VirtualClockTest, EventsRunOnlyWhileEventsAreProcessed) {
    VirtualClock clock;
    int clicks = 0;
    clock.AtTime(100, [&] { ++clicks; });
    clock.Pause(500);
    EXPECT_EQ(clicks, 0);  // a pause does not process events
    clock.ProcessEvents();
    EXPECT_EQ(clicks, 1);
}

TEST(VirtualClockTest, WallClockChangesLeaveMonotonicTimeAlone) {
    VirtualClock clock;
    clock.Pause(1000);
    const QDateTime set(QDate(2020, 1, 1), QTime(0, 0));
    clock.SetWallClock(set);
    EXPECT_EQ(clock.MonotonicMs(), 1000);
    EXPECT_EQ(clock.Now(), set);
    clock.Pause(250);
    EXPECT_EQ(clock.Now(), set.addMSecs(250));
}

// The real clock needs an application for its event loop.
class RealClockTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "link_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    std::unique_ptr<Clock> clock = MakeRealClock();
};

TEST_F(RealClockTest, WaitSleepsInsteadOfSpinning) {
    int checks = 0;
    EXPECT_FALSE(clock->WaitFor(60, [&] {
        ++checks;
        return false;
    }));
    // Once at the start and once when the timer ends the wait; a spinning wait would
    // have looked thousands of times.
    EXPECT_LE(checks, 3);
}

TEST_F(RealClockTest, WakeEndsTheWaitWhenTheConditionHolds) {
    bool arrived = false;
    QTimer::singleShot(5, [&] {
        arrived = true;
        clock->Wake();
    });
    int checks = 0;
    EXPECT_TRUE(clock->WaitFor(60'000, [&] {
        ++checks;
        return arrived;
    }));
    EXPECT_EQ(checks, 2);
}

TEST_F(RealClockTest, WakeAtEndsTheWaitAtThatMoment) {
    const int64_t at = clock->MonotonicMs() + 5;
    clock->WakeAt(at);
    EXPECT_TRUE(clock->WaitFor(60'000, [&] { return clock->MonotonicMs() >= at; }));
}

}  // namespace
}  // namespace zt
