#pragma once
// What the balance, the sampling runs and the balance download share: the per-box error
// flags, the working-box walk, the operator's texts and the message boxes they use.

#include <QString>
#include <array>
#include <cstdint>

#include "measure/operation_events.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "model/file_kind.h"

namespace zt {

struct BoxSession;

// BoxCommError: -1 for a box whose transfer failed in the running operation, else 0.
using BoxErrors = std::array<int16_t, kBoxCount>;

// The note of a block whose readings could not be transferred.
[[nodiscard]] QString UnreliableNote();
// The first status bar panel at rest.
[[nodiscard]] QString CompanyStatusText();
// Texts of the measurement operations, translatable.
[[nodiscard]] QString MeasureTr(const char* text);

// The 0-based box numbers of WorkingBoxes, in list order; entries that name no box are
// skipped.
template <typename F>
void ForEachWorkingBox(const AppContext& ctx, F&& f) {
    const int count = ctx.WorkingBoxCount < kBoxCount ? ctx.WorkingBoxCount : kBoxCount;
    for (int i = 0; i < count; ++i) {
        const int jh = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (jh >= 0 && jh < kBoxCount) f(jh);
    }
}

// The boxes as the operation leaves them, for the event that shows them.
[[nodiscard]] BoxesFound BoxesOf(const AppContext& ctx, BoxChange change);

// The point count of the widest working box, 0 when there is none.
[[nodiscard]] int WidestPointCount(const AppContext& ctx);

// A moment of an operation: the wall clock cut to whole seconds, as stored times are
// taken, and the monotonic moment of that whole second, from which waits are counted.
struct Moment {
    double ole = 0;
    int64_t secondMs = 0;
};
[[nodiscard]] Moment TakeMoment(const BoxSession& s);
[[nodiscard]] double NowForStorage(const BoxSession& s);

// BusyFlag for the life of an operation: set when the guard is made, cleared by Release
// or at the end of the scope whichever way the operation ends, each time with the command
// state refreshed when refresh is on.
class BusyGuard {
  public:
    explicit BusyGuard(BoxSession& s, bool refresh = true);
    ~BusyGuard() { Release(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
    void Release();

  private:
    BoxSession& s_;
    bool refresh_;
    bool held_ = true;
};

// How a failure is shown: a message box the operator confirms, or a notice in the message
// list that keeps a timed run going.
enum class FailureReport { MessageBox, Notice };

// The message for a configuration file that could not be written: the balance values in
// it are what a later balance download sends to the boxes.
[[nodiscard]] QString ConfigNotSavedText(const QString& path, const FileFault& why = {});

// Tells the operator once when frames of the operation could not be sent to the port.
void ReportSendFailure(BoxSession& s, FailureReport report);

// A message with an OK button.
void Tell(OperatorPanel& panel, const QString& text, const QString& title, MsgIcon icon);
// A question; the operator's answer.
[[nodiscard]] MsgAnswer Ask(OperatorPanel& panel, const QString& text, const QString& title,
                            MsgIcon icon, MsgButtons buttons, MsgAnswer preselected);

}  // namespace zt
