// The threads of the exports' workers: every task started runs, on a thread of its own
// while threads are free, also when more tasks come than there are threads, and a pool
// that ends first runs what it was given.

#include "export/export_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <latch>

namespace zt {
namespace {

std::vector<std::function<void()>> Tasks(int n, const std::function<void()>& each) {
    return std::vector<std::function<void()>>(static_cast<size_t>(n), each);
}

// Tasks that wait for each other end only if each has a thread of its own: the pool's
// threads are started as the tasks come, and kept for the next tasks.
TEST(TaskThreadsTest, TasksUpToTheThreadsRunSideBySide) {
    TaskThreads threads(3);
    for (const int n : {1, 3, 2, 3}) {
        std::barrier met(n);
        std::latch done(n);
        threads.Start(Tasks(n, [&] {
            met.arrive_and_wait();
            done.count_down();
        }));
        done.wait();
    }
}

// More tasks than threads wait their turn; those given in one call and those given while
// the threads are busy all run, and the pool's end waits for the last.
TEST(TaskThreadsTest, EveryTaskRunsOnceAlsoBeyondTheThreads) {
    std::atomic<int> ran{0};
    {
        TaskThreads threads(2);
        std::latch first(5);
        threads.Start(Tasks(5, [&] {
            ++ran;
            first.count_down();
        }));
        threads.Start(Tasks(7, [&] { ++ran; }));
        first.wait();
    }
    EXPECT_EQ(ran.load(), 12);
}

}  // namespace
}  // namespace zt
