#pragma once
// The events of an operation on the line thread. Each goes to the window thread as a
// queued call carrying its values and the state the operation owns at that moment; there
// the state is published and LineThread emits the event's signal. The line goes on
// meanwhile: only asks make it wait for the window.

#include "measure/operation_events.h"

namespace zt {

class LineThread;

class LineEvents final : public OperationEvents {
  public:
    explicit LineEvents(LineThread& line) : line_(line) {}

    void SampleButtonChanged(bool enabled) override;
    void CommandStateChanged(bool busy) override;
    void BrowsingClosed() override;
    void BoxesChanged(const BoxesFound& boxes) override;
    void Balanced(const BalanceShown& balance) override;
    void PassOnShow(const PassShown& pass) override;
    void PassFinished(const PassReport& report) override;
    void TimedRunChanged(const TimedRunState& state) override;
    void SamplingEnded(bool passesStored) override;

  private:
    LineThread& line_;
};

}  // namespace zt
