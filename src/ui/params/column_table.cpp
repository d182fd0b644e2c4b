#include "column_table.h"

#include <QCoreApplication>

namespace zt {

QString EnterHint() {
    return QCoreApplication::translate("FrmchSet", "输入数据后按回车有效!");
}

QString OutOfRangeMessage() {
    return QCoreApplication::translate("FrmchSet", "输入数值超出范围!");
}

QString PointLabel(const CellSource& source) {
    if (!source.expanded)
        return QString::number(source.boxNo + 1) +
               QCoreApplication::translate("FrmchSet", "号机箱");
    return QString::number(source.boxNo + 1) + QLatin1Char('-') + QString::number(source.entry + 1);
}

}  // namespace zt
