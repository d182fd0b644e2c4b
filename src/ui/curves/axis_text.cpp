#include "axis_text.h"

#include <QRegularExpression>

namespace zt {

double NumericValue(const QString& text) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return 0;
    // Always a decimal point, whatever the desktop locale would use.
    return m.captured(0).trimmed().toDouble();
}

QString AxisText(float value) {
    return QString::number(double{value}, 'g', 7);
}

}  // namespace zt
