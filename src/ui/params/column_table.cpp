/*
 * Supplies the starting points of the grids' column tables and the texts they share. The factories
 * set header, editor and key or item settings, to which a tab adds its callbacks. The label column
 * is complete as built: it has a show function and no editor, so its cells cannot be edited.
 */
#include "column_table.h"

#include <QCoreApplication>

#include "cell_text.h"

namespace zt {

QString EnterHint() {
    return QCoreApplication::translate("FrmchSet", "输入数据后按回车有效!");
}

QString OutOfRangeMessage() {
    return QCoreApplication::translate("FrmchSet", "输入数值超出范围!");
}

ColumnSpec TextColumn(const QString& header, const char* editor, KeySet keys, int maxLength) {
    ColumnSpec c;
    c.header = header;
    c.editor = EditorKind::Text;
    c.editorName = QString::fromLatin1(editor);
    c.keys = keys;
    c.maxLength = maxLength;
    return c;
}

ColumnSpec ListColumn(const QString& header, const char* editor, const QStringList& items) {
    ColumnSpec c;
    c.header = header;
    c.editor = EditorKind::List;
    c.editorName = QString::fromLatin1(editor);
    c.items = items;
    return c;
}

ColumnSpec PointLabelColumn() {
    ColumnSpec c;
    c.header = QCoreApplication::translate("FrmchSet", "机箱号");
    c.expandedHeader = QCoreApplication::translate("FrmchSet", "测点号");
    c.show = PointLabel;
    return c;
}

QString RefuseFloat(double stored, const QString& zeroMessage) {
    // The range test comes first because casting a double beyond the float range is undefined.
    // Zero is tested after the cast: 1E-50 is not zero as a double but would be stored as 0.
    if (!FitsFloat(stored)) return OutOfRangeMessage();
    if (!zeroMessage.isEmpty() && static_cast<float>(stored) == 0) return zeroMessage;
    return {};
}

QString PointLabel(const CellSource& source) {
    if (!source.expanded)
        return QString::number(source.boxNo + 1) +
               QCoreApplication::translate("FrmchSet", "号机箱");
    return QString::number(source.boxNo + 1) + QLatin1Char('-') + QString::number(source.entry + 1);
}

}  // namespace zt
