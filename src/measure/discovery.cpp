/*
 * Finds out which boxes answer on the line and in what state they are. StartupSearch and FindBoxes
 * switch the boxes to remote and run CheckJiXiang, which queries the addresses in turn, has
 * TakeAnswer record each answer and then rebuilds the working list. CheckBoxStates asks only the
 * boxes on that list again and warns the operator about each one that is not balanced. SurveyLine
 * and QueryRounds use the same query but leave the box table alone: one returns the answers, the
 * other only journals.
 */
#include "discovery.h"

#include <QCoreApplication>
#include <algorithm>
#include <bit>
#include <limits>

#include "journal_events.h"
#include "link/clock.h"
#include "link/protocol.h"
#include "link/serial_link.h"
#include "measure_common.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "operator_panel.h"

namespace zt {
namespace {

constexpr int kRemoteRepeatPauseMs = 50;
constexpr int kStartupSettleMs = 800;
constexpr int kFindSettleMs = 500;
constexpr int kBetweenBoxesMs = 100;
constexpr int kStateTries = 3;

QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

QString SearchLine(const AppContext& ctx) {
    return Tr("正在查找机箱…") + QStringLiteral("COM") + QString::number(ctx.ComPortNo);
}

void Warn(OperatorPanel& panel, const QString& text) {
    Message m;
    m.text = text;
    m.title = Tr("警告");
    m.icon = MsgIcon::Information;
    (void)panel.ShowMessage(m);
}

// Writes one box's answer into its record; true when the box is there.
bool TakeAnswer(AppContext& ctx, int jh, int answer, bool& sawUnbalanced) {
    BoxParams& box = ctx.BoxTable[static_cast<size_t>(jh)];
    if (answer != kBoxBalanced && answer != kBoxUnbalanced) {
        // An error or no answer marks the box as not there. Its mask bit stays clear, and its
        // balance fields keep what they held.
        box.Status = -1;
        return false;
    }
    if (answer == kBoxBalanced) {
        box.NeedBalance = 0;
        // One balanced box must not hide an unbalanced one queried before it: the balance
        // command would then claim that every box is balanced.
        if (!sawUnbalanced) ctx.BalanceNeeded = false;
    } else {
        box.NeedBalance = 1;
        ctx.BalanceNeeded = true;
        sawUnbalanced = true;
        // The box reports one state for the whole of itself, so every editable point is marked as
        // unbalanced.
        std::fill_n(box.Unbalanced.begin(), kEditablePoints, uint8_t{1});
    }
    box.Status = 1;
    box.BoxNo = static_cast<int16_t>(jh);
    // Bit 0 stands for box 1: box 3 has jh 2 and sets 0x0004.
    ctx.BoxMask |= 1u << jh;
    return true;
}

// "查找机箱号:3 / 16": the box queried now, of all there can be.
QString SearchProgressLine(int jh) {
    return Tr("查找机箱号:") + QStringLiteral("%1 / %2").arg(jh + 1).arg(kBoxCount);
}

}  // namespace

// Tells the operator about a failure itself, so a caller only has to stop.
bool OpenLink(SerialLink& link, OperatorPanel& panel) {
    if (link.OpenPort()) return true;
    Message m;
    m.text = Tr("该端口正被使用!") + link.OpenFailureHint();
    m.title = Tr("警告");
    m.icon = MsgIcon::Information;
    (void)panel.ShowMessage(m);
    return false;
}

void SwitchBoxesToRemote(BoxSession& s, int settleMs) {
    // The command goes out three times, with a pause between sends but none before the first. With
    // a settle time of 800 ms the pauses add up to 50 + 50 + 800 = 900 ms.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) s.clock.Pause(kRemoteRepeatPauseMs);
        SwitchWorkStatusToAuto(s.link);
    }
    s.clock.Pause(settleMs);
}

void StartupSearch(BoxSession& s) {
    if (!s.ctx.LinkOpen) return;
    const JournalSpan span(s, "search");
    BusyGuard busy(s, false);
    SwitchBoxesToRemote(s, kStartupSettleMs);
    // A cancel left over from an earlier search would otherwise end this one after the first box.
    s.ctx.SearchCancel = false;
    s.panel.ShowWaitBox(SearchLine(s.ctx), Tr("结束查找(&E)"));
    CheckJiXiang(s);
    busy.Release();
    s.panel.CloseWaitBox();
}

bool FindBoxes(BoxSession& s) {
    AppContext& ctx = s.ctx;
    const JournalSpan span(s, "find-boxes");
    if (ctx.AppState == AppStateCode::Browsing) {
        Message m;
        m.text = Tr("目前正处于打开文件状态，是否关闭打开操作?");
        m.title = Tr("提示");
        m.icon = MsgIcon::Question;
        m.buttons = MsgButtons::YesNo;
        m.defaultAnswer = MsgAnswer::Yes;
        if (s.panel.ShowMessage(m) != MsgAnswer::Yes) return false;
        s.events.BrowsingClosed();
        ctx.AppState = AppStateCode::NoFile;
    }
    // The port is given up before the choice is offered, so a cancelled or unusable choice below
    // leaves the link closed.
    if (ctx.LinkOpen) s.link.CloseLink();
    ctx.LinkOpen = false;

    const PortChoice choice = s.panel.ChoosePort(ctx.ComPortNo);
    // ComPortNo is a 16-bit value, so numbers above 32767 are turned down here instead of being
    // cut by the cast.
    if (!choice.confirmed || choice.portNo < 1 ||
        choice.portNo > std::numeric_limits<int16_t>::max())
        return false;
    ctx.ComPortNo = static_cast<int16_t>(choice.portNo);
    if (!OpenLink(s.link, s.panel)) return false;
    Journalled(s, QStringLiteral("port"), PortDetails(s));

    // A cancelled search does not reach every box. Without this, the boxes it missed would keep
    // the Status found on the previous port.
    ClearBoxOnlineFlag(ctx);
    ctx.SearchCancel = false;
    s.panel.SetWaitLine(SearchLine(ctx));
    SwitchBoxesToRemote(s, kFindSettleMs);
    s.panel.ShowWaitBox(SearchLine(ctx), Tr("结束查找(&E)"));
    // The old list is void from here; CheckJiXiang sets the count again when it has finished.
    ctx.WorkingBoxCount = 0;
    CheckJiXiang(s);
    s.events.CommandStateChanged(ctx.BusyFlag);
    s.panel.CloseWaitBox();
    s.events.BoxesChanged(BoxesOf(ctx, BoxChange::Searched));
    return true;
}

void CheckJiXiang(BoxSession& s) {
    AppContext& ctx = s.ctx;
    ctx.BoxMask = 0;
    BusyGuard busy(s);
    // Lives for the whole pass. If box 2 is unbalanced and box 5 balanced, BalanceNeeded stays
    // true.
    bool sawUnbalanced = false;
    for (int jh = 0; jh < kBoxCount; ++jh) {
        s.panel.SetWaitSecondLine(SearchProgressLine(jh));
        (void)TakeAnswer(ctx, jh, QueryBoxState(s.link, jh), sawUnbalanced);
        s.clock.Pause(kBetweenBoxesMs);
        // Tested after the answer has been stored, so a cancelled search still keeps the boxes
        // found so far and builds the working list from them.
        if (ctx.SearchCancel) break;
    }
    busy.Release();
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    // Four hex digits with leading zeros: boxes 1 and 3 give mask=0x0005.
    Journalled(s, QStringLiteral("found"),
               QStringLiteral("mask=0x%1").arg(ctx.BoxMask, 4, 16, QLatin1Char('0')));
    s.events.BoxesChanged(BoxesOf(ctx, BoxChange::WorkingList));
}

void ClearBoxOnlineFlag(AppContext& ctx) {
    for (BoxParams& box : ctx.BoxTable)
        box.Status = 0;
}

// Returns kBoxBalanced only if no box on the list had trouble. Otherwise the last box in trouble
// decides the code: an unbalanced box followed by an absent one gives kBoxAbsent. An empty list
// gives kBoxError without a query.
int CheckBoxStates(BoxSession& s) {
    AppContext& ctx = s.ctx;
    if (ctx.WorkingBoxCount <= 0) return kBoxError;
    int result = kBoxBalanced;
    const int count = std::min<int>(ctx.WorkingBoxCount, kBoxCount);
    for (int i = 0; i < count; ++i) {
        const int jh = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        if (jh < 0 || jh >= kBoxCount) continue;
        BoxParams& box = ctx.BoxTable[static_cast<size_t>(jh)];
        int answer = kBoxAbsent;
        for (int tries = 0; tries < kStateTries; ++tries) {
            answer = QueryBoxState(s.link, jh);
            // Only a balanced answer ends the tries early. An unbalanced one is asked again as
            // well, and the answer to the last try counts.
            if (answer == kBoxBalanced) break;
            JournalRetry(s, jh, tries + 1, "state");
        }
        const QString n = QString::number(jh + 1);
        if (answer == kBoxBalanced) {
            box.NeedBalance = 0;
        } else if (answer == kBoxUnbalanced) {
            box.NeedBalance = 1;
            result = kBoxUnbalanced;
            Warn(s.panel, n + Tr("号机未平衡,请先执行平衡操作或者进行平衡下传!"));
        } else if (answer == kBoxError) {
            result = kBoxError;
            Warn(s.panel, n + Tr("号机通讯出错!"));
        } else {
            result = kBoxAbsent;
            Warn(s.panel, n + Tr("号机丢失,请检查电源状态!"));
        }
    }
    return result;
}

bool LineSurvey::AnyAnswered() const {
    // An error answer counts as an answer here, although it sets no bit in the mask: something on
    // the line did respond.
    return std::any_of(answers.begin(), answers.end(), [](int a) { return a != kBoxAbsent; });
}

// Asks every address and does not look at SearchCancel. The callback is optional and gets each
// answer as it comes, before the pause.
LineSurvey SurveyLine(BoxSession& s, const std::function<void(int jh, int answer)>& answered) {
    LineSurvey survey;
    SwitchBoxesToRemote(s, kStartupSettleMs);
    for (int jh = 0; jh < kBoxCount; ++jh) {
        s.panel.SetWaitSecondLine(SearchProgressLine(jh));
        const int answer = QueryBoxState(s.link, jh);
        survey.answers[static_cast<size_t>(jh)] = answer;
        if (answer == kBoxBalanced || answer == kBoxUnbalanced) survey.mask |= 1u << jh;
        if (answered) answered(jh, answer);
        s.clock.Pause(kBetweenBoxesMs);
    }
    // Undoes the switch to remote made at the start, so the survey does not leave the boxes under
    // the program's control.
    SwitchWorkStatusToManual(s.link);
    return survey;
}

void QueryRounds(BoxSession& s, uint32_t mask, int rounds) {
    // A stop request is looked at between rounds only; a round that has begun still asks all its
    // boxes.
    for (int round = 0; round < rounds && !s.ctx.StopRequest; ++round) {
        Journalled(s, QStringLiteral("measure"),
                   QStringLiteral("boxes=%1").arg(std::popcount(mask)));
        for (int jh = 0; jh < kBoxCount; ++jh) {
            if ((mask & (1u << jh)) == 0) continue;
            const int answer = QueryBoxState(s.link, jh);
            const bool usable = answer == kBoxBalanced || answer == kBoxUnbalanced;
            // An unusable answer is journalled as a reject only if the reply buffer starts with a
            // non-zero byte. Otherwise the box is passed over without an entry.
            if (!usable && s.link.Reply().Raw[0] != 0) JournalReject(s, jh, 1, answer);
        }
    }
}

}  // namespace zt
