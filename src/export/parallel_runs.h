#pragma once
// The walk over the stored samples that the large exports share when their lines may be
// made on several threads: each run of samples is read and made into bytes by whichever
// worker is free, and the made runs are handed back on the calling thread in the order
// of the file, so that what is written does not depend on the number of workers.

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "export_progress.h"
#include "export_threads.h"
#include "model/app_context.h"
#include "model/test_file.h"
#include "stored_samples.h"

namespace zt {

// The workers of an export when the caller leaves the choice to it: the processors the
// machine offers, no more than this. Beyond it the writing of the file, which stays on
// one thread, is what takes the time.
inline constexpr int kMaxExportWorkers = 8;

// The workers to use for `asked` (0: let the export choose); at least one.
[[nodiscard]] int ExportWorkerCount(int asked);

// The runs of kSampleRun samples that cover `sampleCount` stored samples.
[[nodiscard]] constexpr int StoredRunCount(int sampleCount) {
    return (sampleCount + kSampleRun - 1) / kSampleRun;
}
// ExportWorkerCount(asked), but no more workers than there are runs to make: a test of
// one run is made on the calling thread, without starting a thread for it.
[[nodiscard]] int WorkersForRuns(int asked, int sampleCount);

// Makes runs of stored samples into outputs of type Made with one Maker per worker
// (made by newMaker on the calling thread) and hands each to take(first, count, made) in
// the order of the runs. The samples come from one device, of TestFileName or of the
// reader given: a device has one place to read from, so each worker has a reader of it
// (SampleRunReader's sharing form) that takes turns at the reading only and unpacks its
// runs alongside the others (with the unpacking in the turn, eight workers lost a fifth
// of their speed). make(maker, first, count, blocks, made) fills `made` from the blocks
// of samples first..first+count-1 (as ForEachStoredRun hands them). A result other than
// Ok from either ends the walk and is returned. With one worker everything happens on
// the calling thread; with more, no more of them start than there are runs. At most
// kSlotsPerWorker runs per worker wait to be taken, so that memory stays flat however
// large the test; the runs of a test without working boxes hold nothing, and more of them
// wait. The progress is reported after each run has been taken.
// The runs each worker may have made ahead of the calling thread: the threads wake each
// other once per half of the slots, so on a busy core (where every waking is a switch)
// four a worker take half the switches of two, and sixteen boxes' runs for eight workers
// still hold only about 5 MB.
inline constexpr int kSlotsPerWorker = 4;

template <typename Maker, typename Made>
class ParallelRuns {
  public:
    using MakeRun = std::function<ExportStatus(Maker&, int first, int count,
                                               const std::vector<SampleBlock>& blocks, Made&)>;
    using TakeRun = std::function<ExportStatus(int first, int count, Made&)>;

    ParallelRuns(const AppContext& ctx, int workers)
        : ParallelRuns(ctx, std::make_unique<SampleRunReader>(ctx, ctx.TestFileName), workers) {}
    // The reader must outlive the walk.
    ParallelRuns(const AppContext& ctx, SampleRunReader& samples, int workers)
        : ctx_(ctx), samples_(samples), workers_(workers) {}

    [[nodiscard]] ExportStatus Walk(const std::function<std::unique_ptr<Maker>()>& newMaker,
                                    const MakeRun& make, const TakeRun& take,
                                    ProgressReporter& progress);

  private:
    struct Slot {
        Made made{};
        ExportStatus status = ExportStatus::Ok;
        bool ready = false;
    };

    [[nodiscard]] int RunCount() const { return StoredRunCount(ctx_.SampleCount); }
    // Handed over a few at a time, the hundreds of empty runs of a test without working
    // boxes switched threads for nearly every run.
    static constexpr int kEmptyRunsPerWorker = 64;
    [[nodiscard]] int SlotsPerWorker() const {
        return ctx_.WorkingBoxCount > 0 ? kSlotsPerWorker : kEmptyRunsPerWorker;
    }
    [[nodiscard]] int FirstOf(int run) const { return 1 + run * kSampleRun; }
    [[nodiscard]] int CountOf(int run) const {
        return std::min(kSampleRun, ctx_.SampleCount - FirstOf(run) + 1);
    }
    // A slot for the next run a worker would take up (under the lock).
    [[nodiscard]] bool HasRoom() const {
        return nextRun_ < taken_ + static_cast<int>(slots_.size());
    }
    void Work(Maker& maker, SampleRunReader& samples, const MakeRun& make);
    // Waits for the next run, takes it and frees its slot.
    [[nodiscard]] ExportStatus TakeNext(int run, const TakeRun& take);

    ParallelRuns(const AppContext& ctx, std::unique_ptr<SampleRunReader> own, int workers)
        : ctx_(ctx), own_(std::move(own)), samples_(*own_), workers_(workers) {}

    const AppContext& ctx_;
    std::unique_ptr<SampleRunReader> own_;  // of TestFileName
    SampleRunReader& samples_;
    std::mutex reading_;  // the workers' turns at the device of samples_
    int workers_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    // Slots have been filled or a worker has ended: for the calling thread.
    std::condition_variable calling_;
    std::condition_variable freed_;  // a slot has been taken, or the walk ends: for the workers
    int working_ = 0;                // workers not yet ended
    int nextRun_ = 0;                // the next run a worker takes up
    int taken_ = 0;                  // runs handed back so far
    int ready_ = 0;                  // slots filled and not yet taken
    bool stop_ = false;
};

template <typename Maker, typename Made>
ExportStatus ParallelRuns<Maker, Made>::Walk(
    const std::function<std::unique_ptr<Maker>()>& newMaker, const MakeRun& make,
    const TakeRun& take, ProgressReporter& progress) {
    if (workers_ <= 1) {
        const std::unique_ptr<Maker> maker = newMaker();
        Made made{};
        return ForEachStoredRun(
            ctx_, samples_,
            [&](int first, int count, const std::vector<SampleBlock>& blocks) {
                const ExportStatus status = make(*maker, first, count, blocks, made);
                return status != ExportStatus::Ok ? status : take(first, count, made);
            },
            progress);
    }
    // No more workers than runs: a worker that finds no run left only costs its waking.
    const int workers = std::max(1, std::min(workers_, RunCount()));
    slots_.resize(static_cast<size_t>(SlotsPerWorker() * workers));
    std::vector<std::unique_ptr<Maker>> makers;
    std::vector<std::unique_ptr<SampleRunReader>> readers;
    for (int i = 0; i < workers; ++i) {
        makers.push_back(newMaker());
        readers.push_back(std::make_unique<SampleRunReader>(samples_, reading_));
    }
    working_ = workers;
    std::vector<std::function<void()>> tasks;
    for (int i = 0; i < workers; ++i)
        tasks.emplace_back(
            [this, &make, maker = makers[static_cast<size_t>(i)].get(),
             samples = readers[static_cast<size_t>(i)].get()] { Work(*maker, *samples, make); });
    ExportThreads().Start(std::move(tasks));
    ExportStatus status = ExportStatus::Ok;
    for (int run = 0; run < RunCount() && status == ExportStatus::Ok; ++run) {
        status = TakeNext(run, take);
        if (status == ExportStatus::Ok) progress.AfterRun(FirstOf(run), CountOf(run));
    }
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    freed_.notify_all();
    std::unique_lock lock(mutex_);
    calling_.wait(lock, [&] { return working_ == 0; });
    return status;
}

template <typename Maker, typename Made>
void ParallelRuns<Maker, Made>::Work(Maker& maker, SampleRunReader& samples, const MakeRun& make) {
    std::vector<SampleBlock> blocks;
    std::unique_lock lock(mutex_);
    for (;;) {
        freed_.wait(lock, [&] { return stop_ || nextRun_ >= RunCount() || HasRoom(); });
        if (stop_ || nextRun_ >= RunCount()) break;
        const int run = nextRun_++;
        lock.unlock();
        // The slot is this worker's alone until it is marked ready: the run it held
        // before has been taken.
        Slot& slot = slots_[static_cast<size_t>(run) % slots_.size()];
        const SampleReadStatus read = samples.Read(FirstOf(run), CountOf(run), blocks);
        const ExportStatus status = read == SampleReadStatus::Ok
                                        ? make(maker, FirstOf(run), CountOf(run), blocks, slot.made)
                                        : ExportStatus::ReadFailed;
        lock.lock();
        slot.status = status;
        slot.ready = true;
        ++ready_;
        // A worker without a run left ends at once, and tells the calling thread so in
        // the same turn.
        if (stop_ || nextRun_ >= RunCount()) break;
        // The calling thread is woken once half the slots wait for it, or when this
        // worker waits for room: woken for every run, it took each run from a busy core
        // at once and slept again, two switches between threads per run. It is woken
        // after the lock is let go, which it would run into.
        if (!HasRoom() || ready_ >= static_cast<int>(slots_.size()) / 2) {
            lock.unlock();
            calling_.notify_one();
            lock.lock();
        }
    }
    // Told under the lock: once the count is down, the walk may end and take the lock and
    // the condition with it.
    --working_;
    calling_.notify_one();
}

template <typename Maker, typename Made>
ExportStatus ParallelRuns<Maker, Made>::TakeNext(int run, const TakeRun& take) {
    Slot& slot = slots_[static_cast<size_t>(run) % slots_.size()];
    {
        std::unique_lock lock(mutex_);
        calling_.wait(lock, [&] { return slot.ready; });
    }
    ExportStatus status = slot.status;
    if (status == ExportStatus::Ok) status = take(FirstOf(run), CountOf(run), slot.made);
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        slot.ready = false;
        --ready_;
        taken_ = run + 1;
        // The workers waiting for room are woken once half the slots are free, so that
        // each of them fills several: woken for every slot, a worker on a busy core ran
        // for one run and slept again, two switches between threads per run.
        wake = nextRun_ - taken_ <= static_cast<int>(slots_.size()) / 2;
    }
    if (wake) freed_.notify_all();
    return status;
}

}  // namespace zt
