/*
 * Runs queued tasks on threads kept from call to call: Start queues them and adds threads only
 * when too few are idle, Serve takes them in order, and the destructor joins once the queue is
 * drained.
 */
#include "export_threads.h"

#include <algorithm>

#include "parallel_runs.h"

namespace zt {

TaskThreads::TaskThreads(int most) : most_(most) {}

TaskThreads::~TaskThreads() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    queued_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void TaskThreads::Start(std::vector<std::function<void()>> tasks) {
    int wake = 0;
    {
        const std::lock_guard lock(mutex_);
        for (std::function<void()>& task : tasks)
            tasks_.push_back(std::move(task));
        // Includes earlier tasks still waiting, as idle_ still counts workers notified but not yet
        // awake. With 3 queued, 1 idle and room for 4, one is woken and two start.
        const int queued = static_cast<int>(tasks_.size());
        wake = std::min(idle_, queued);
        const int room = most_ - static_cast<int>(threads_.size());
        for (int i = std::min(queued - wake, room); i > 0; --i)
            threads_.emplace_back([this] { Serve(); });
    }
    for (int i = 0; i < wake; ++i)
        queued_.notify_one();
}

void TaskThreads::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        queued_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty()) return;  // ending, and nothing left to run
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        // Unlocked during the task, so other workers can take tasks and Start can queue more.
        lock.unlock();
        task();
        lock.lock();
    }
}

TaskThreads& ExportThreads() {
    static TaskThreads threads(kMaxExportWorkers);
    return threads;
}

}  // namespace zt
