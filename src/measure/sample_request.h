#pragma once
// What the sampling panel holds when the operator presses the sample button, as plain
// values: the operations read nothing from widgets.

#include <QDate>
#include <QString>
#include <QTime>

namespace zt {

struct SampleRequest {
    bool timed = false;       // OptSample(1) "定时采样" rather than OptSample(0) "单次采样"
    QString description;      // CmbDescrip, as typed
    QString intervalText;     // TimeCombo
    int unitIndex = -1;       // Unitlist: 0 "秒", 1 "分", 2 "时"; none chosen counts as seconds
    QString countText;        // TxtNum
    QString averageText;      // TxtAve
    bool waitForDay = false;  // ChkStartDay
    QDate startDay;           // DTPicker2
    bool waitForTime = false;  // ChkStartTime
    QTime startTime;           // DTPicker1
};

}  // namespace zt
