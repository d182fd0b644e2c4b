/*
 * Limits what can be typed into a line edit and turns Enter into a callback. Install attaches the
 * filter, with the edit as its parent, and gives a restricted box a validator over the same
 * characters. Key presses then pass through eventFilter, which asks Accepts; text arriving without
 * a key press meets the validator.
 */
#include "key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zt {
namespace {

QString AllowedPattern(KeySet keys) {
    switch (keys) {
        case KeySet::Digits:
            return QStringLiteral("[0-9]*");
        case KeySet::Unsigned:
            return QStringLiteral("[0-9.]*");
        case KeySet::SignedUnsigned:
            return QStringLiteral("[0-9.\\-]*");
        case KeySet::Any:
            break;
    }
    return {};
}

}  // namespace

KeyFilter::KeyFilter(KeySet keys, std::function<void()> onEnter, QObject* parent)
    : QObject(parent), keys_(keys), onEnter_(std::move(onEnter)) {}

KeyFilter* KeyFilter::Install(QLineEdit* edit, KeySet keys, std::function<void()> onEnter) {
    auto* filter = new KeyFilter(keys, std::move(onEnter), edit);
    edit->installEventFilter(filter);
    const QString pattern = AllowedPattern(keys);
    if (!pattern.isEmpty()) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
    }
    return filter;
}

bool KeyFilter::Accepts(KeySet keys, QChar c) {
    if (keys == KeySet::Any) return true;
    if (c >= u'0' && c <= u'9') return true;
    if (keys == KeySet::Digits) return false;
    if (c == u'.') return true;
    return keys == KeySet::SignedUnsigned && c == u'-';
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is swallowed even without a callback, so it does not travel on to the dialog and press
    // its default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (onEnter_) onEnter_();
        return true;
    }
    // Backspace carries a control character as its text, which Accepts would refuse, so it is let
    // through first.
    if (keys_ == KeySet::Any || key->key() == Qt::Key_Backspace) return false;
    const QString text = key->text();
    // Keys without a character (arrows, Home, Delete) move and erase as usual.
    if (text.isEmpty()) return false;
    return !Accepts(keys_, text.front());
}

}  // namespace zt
