/*
 * Gives the box operations their shared pieces: context values copied out for events, the time
 * stamp of a pass, the busy state and the operator's messages. An operation keeps a BusyGuard on
 * its stack, which sets the session's BusyFlag and can send the matching command event. Tell and
 * Ask both fill a Message for the panel; Tell drops the answer, Ask returns it.
 */
#include "measure_common.h"

#include <QCoreApplication>
#include <QDir>

#include "link/clock.h"
#include "link/serial_link.h"
#include "measure/box_session.h"
#include "model/box_table.h"
#include "model/ole_date.h"

namespace zt {

QString MeasureTr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

QString UnreliableNote() {
    return MeasureTr("(数据不可靠)");
}

QString CompanyStatusText() {
    return MeasureTr("泽  拓  仪  器  有  限  公  司");
}

BoxesFound BoxesOf(const AppContext& ctx, BoxChange change) {
    BoxesFound found;
    found.change = change;
    found.boxes = ctx.BoxTable;
    found.workingBoxes = ctx.WorkingBoxes;
    found.workingBoxCount = ctx.WorkingBoxCount;
    return found;
}

int WidestPointCount(const AppContext& ctx) {
    // A negative result means that no working box was found. It is tested before the cast, which
    // would turn -1 into a huge index.
    const int widest = WidestBox(ctx);
    return widest < 0 ? 0 : ctx.BoxTable[static_cast<size_t>(widest)].PointCount();
}

Moment TakeMoment(const BoxSession& s) {
    const QDateTime now = s.clock.Now();
    const QTime t = now.time();
    Moment m;
    // Going back by the wall clock's milliseconds makes both fields name the same whole second: at
    // 12:00:07.250 with the monotonic clock at 50250, secondMs is 50000 and ole holds 12:00:07.
    m.secondMs = s.clock.MonotonicMs() - t.msec();
    m.ole = ToOleDate(QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second())));
    return m;
}

double NowForStorage(const BoxSession& s) {
    return TakeMoment(s).ole;
}

void Tell(OperatorPanel& panel, const QString& text, const QString& title, MsgIcon icon) {
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    (void)panel.ShowMessage(m);
}

BusyGuard::BusyGuard(BoxSession& s, bool refresh) : s_(s), refresh_(refresh) {
    s_.ctx.BusyFlag = true;
    if (refresh_) s_.events.CommandStateChanged(true);
}

void BusyGuard::Release() {
    // After an early Release the destructor calls again and must stop here, or it would clear a
    // BusyFlag that another operation has set since and repeat the event.
    if (!held_) return;
    held_ = false;
    s_.ctx.BusyFlag = false;
    if (refresh_) s_.events.CommandStateChanged(false);
}

QString ConfigNotSavedText(const QString& path, const FileFault& why) {
    return MeasureTr("配置文件无法保存:") + QChar('\r') + QDir::toNativeSeparators(path) +
           (why.IsSet() ? QChar('\r') + FileFaultText(why) : QString()) + QChar('\r') +
           MeasureTr(
               "其中的平衡值和参数仍是旧的，平衡下传会送出旧的平衡值。"
               "请检查磁盘空间和文件夹的写入权限。");
}

void ReportSendFailure(BoxSession& s, FailureReport report) {
    const QString why = s.link.TakeSendFailure();
    if (why.isEmpty()) return;
    const QString text = MeasureTr("命令无法发送到通讯端口，机箱未收到本次操作的命令:") +
                         QChar('\r') + why + QChar('\r') +
                         MeasureTr("请检查串口线、通讯设置和设备是否仍在。");
    if (report == FailureReport::Notice)
        s.panel.ShowNotice({s.clock.Now(), 0, text});
    else
        Tell(s.panel, text, MeasureTr("警告"), MsgIcon::Exclamation);
}

MsgAnswer Ask(OperatorPanel& panel, const QString& text, const QString& title, MsgIcon icon,
              MsgButtons buttons, MsgAnswer preselected) {
    Message m;
    m.text = text;
    m.title = title;
    m.icon = icon;
    m.buttons = buttons;
    m.defaultAnswer = preselected;
    return panel.ShowMessage(m);
}

}  // namespace zt
