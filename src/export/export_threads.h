#pragma once
// The threads the workers of the exports run on.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zt {

// Threads kept from one task to the next: starting and ending them took longer than a
// short export. A task goes to a waiting thread with one wake-up, given after the lock is
// let go: QThreadPool woke its thread while it held its own lock, so on a busy core the
// woken thread ran, found the lock taken and slept again, four switches per worker.
class TaskThreads {
  public:
    // At most `most` threads; they are started as tasks come.
    explicit TaskThreads(int most);
    // Runs what was started, then ends the threads.
    ~TaskThreads();
    TaskThreads(const TaskThreads&) = delete;
    TaskThreads& operator=(const TaskThreads&) = delete;

    // Each task on a thread of its own as soon as one is free, in the order given.
    void Start(std::vector<std::function<void()>> tasks);

  private:
    void Serve();

    const int most_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    int idle_ = 0;  // threads waiting for a task
    bool ending_ = false;
};

// The threads of the exports' workers (up to kMaxExportWorkers), which no other task holds.
// A walk that asks for more workers than there are threads still ends: the runs go to
// the workers in order as they start, and those that start late find none left.
[[nodiscard]] TaskThreads& ExportThreads();

}  // namespace zt
