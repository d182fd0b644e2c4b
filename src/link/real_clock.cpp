// The clock of the running program. WaitFor sleeps in a local event loop until a timer
// or Wake() ends it, so a wait of thirty seconds costs no processor time and the window
// stays responsive.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <thread>

#include "clock.h"

namespace zt {
namespace {

class RealClock final : public Clock {
  public:
    RealClock() { monotonic_.start(); }

    [[nodiscard]] QDateTime Now() const override { return QDateTime::currentDateTime(); }
    [[nodiscard]] int64_t MonotonicMs() const override { return monotonic_.elapsed(); }

    void Pause(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    bool WaitFor(int ms, const std::function<bool()>& done) override {
        const int64_t deadline = MonotonicMs() + std::max(ms, 0);
        for (;;) {
            if (done && done()) return true;
            const int64_t remaining = deadline - MonotonicMs();
            if (remaining <= 0) return false;
            SleepInLoop(static_cast<int>(remaining));
        }
    }

    void ProcessEvents() override { QCoreApplication::processEvents(); }

    void Wake() override {
        if (loop_ != nullptr) loop_->quit();
    }

    void WakeAt(int64_t monotonicMs) override {
        if (QCoreApplication::instance() == nullptr) return;
        const auto delay = static_cast<int>(std::max<int64_t>(monotonicMs - MonotonicMs(), 0));
        QTimer::singleShot(delay, Qt::PreciseTimer, &guard_, [this] { Wake(); });
    }

  private:
    // Until ms have passed or Wake() is called, whichever comes first; events run meanwhile.
    void SleepInLoop(int ms) {
        if (QCoreApplication::instance() == nullptr) {
            // Without an application there are no events to process and nothing can wake
            // us early; a short sleep keeps the caller's condition checks rare.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 10)));
            return;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
        QEventLoop* outer = loop_;
        loop_ = &loop;
        loop.exec();
        loop_ = outer;
    }

    QElapsedTimer monotonic_;
    QEventLoop* loop_ = nullptr;
    QObject guard_;  // owns the wake-up timers, so none fires after the clock is gone
};

}  // namespace

std::unique_ptr<Clock> MakeRealClock() {
    return std::make_unique<RealClock>();
}

}  // namespace zt
