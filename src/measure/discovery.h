#pragma once
// Finding the boxes on the line and checking their state.

#include <array>
#include <cstdint>
#include <functional>

#include "box_session.h"

namespace zt {

class SerialLink;
class OperatorPanel;

// Selects port ComPortNo, opens it with the line settings and discards waiting input. On
// failure shows "该端口正被使用!" (title "警告", information icon), followed by a line
// naming the group to join when the user may not open the device. The result is also
// stored in LinkOpen.
bool OpenLink(SerialLink& link, OperatorPanel& panel);

// Remote work for every box: SwitchWorkStatusToAuto three times 50 ms apart, then a
// pause of settleMs for the boxes to get ready.
void SwitchBoxesToRemote(BoxSession& s, int settleMs);

// The search the first activation of the main window runs; nothing when LinkOpen is
// false.
void StartupSearch(BoxSession& s);

// The find-boxes command: the port dialog, reopening the port, the search. The caller
// rebuilds the data grid afterwards when it returns true (a search ran).
bool FindBoxes(BoxSession& s);

// Queries boxes 0..15 once each and rewrites Status, BoxNo, NeedBalance, Unbalanced,
// BoxMask, BalanceNeeded and the working-box list; stops early on SearchCancel.
void CheckJiXiang(BoxSession& s);

// Status of every record = 0.
void ClearBoxOnlineFlag(AppContext& ctx);

// Re-queries every working box, three times before reporting one, with one message per
// failing box. 1 when all answered balanced, 15 when there is no working box, otherwise
// the code (8, 15, 0) of the last box that failed.
[[nodiscard]] int CheckBoxStates(BoxSession& s);

// What every address of a line answered to one status query, for a technician checking
// the line without the desktop. The records are not touched.
struct LineSurvey {
    std::array<int, 16> answers{};  // 1, 8, 15, or 0 for no answer
    uint32_t mask = 0;              // the boxes a search would take: answered 1 or 8

    [[nodiscard]] bool AnyAnswered() const;
};

// Remote work as the start-up search does, one query per address 0..15, then local work.
// answered, when given, hears each address's answer as soon as it is in.
[[nodiscard]] LineSurvey SurveyLine(BoxSession& s,
                                    const std::function<void(int jh, int answer)>& answered = {});

// rounds passes of one status query to every box of mask, each pass journalled as one
// (a measure line, then the replies; a box that replied without a usable state counts
// as rejected). For a line check that measures nothing.
void QueryRounds(BoxSession& s, uint32_t mask, int rounds);

}  // namespace zt
