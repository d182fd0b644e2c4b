#include "measure_common.h"

#include <QCoreApplication>

#include "link/box_session.h"
#include "link/clock.h"
#include "model/box_table.h"
#include "model/ole_date.h"

namespace zt {

QString MeasureTr(const char* text) {
    return QCoreApplication::translate("Measure", text);
}

QString UnreliableNote() {
    return MeasureTr("(数据不可靠)");
}

QString CompanyStatusText() {
    return MeasureTr("泽  拓  仪  器  有  限  公  司");
}

int WidestPointCount(const AppContext& ctx) {
    const int widest = WidestBox(ctx);
    return widest < 0 ? 0 : ctx.BoxTable[static_cast<size_t>(widest)].PointCount();
}

Moment TakeMoment(const BoxSession& s) {
    const QDateTime now = s.clock.Now();
    const QTime t = now.time();
    Moment m;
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
