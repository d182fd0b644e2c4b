#pragma once
// The dialogs were drawn in "宋体"; where that face is missing the CJK face installed
// with the program stands in.

#include <QFont>

namespace zt {

[[nodiscard]] inline QFont SongFont(double points) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(points);
    return font;
}

}  // namespace zt
