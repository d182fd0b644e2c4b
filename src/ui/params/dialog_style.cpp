/*
 * Builds the shared font and the dialog buttons, which take their face from SongFont().
 */
#include "dialog_style.h"

#include <QPushButton>

namespace zt {

QFont SongFont(double points) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSizeF(points);
    return font;
}

QPushButton* DialogButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(SongFont(9.75));
    // A push button inside a QDialog starts as autoDefault, so both flags are cleared.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace zt
