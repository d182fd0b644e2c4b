/*
 * Carries the requests of the box operations to the main window's widgets. Messages are translated
 * into a QMessageBox by the mapping functions, shown modally, and the clicked button is translated
 * back into a MsgAnswer. Wait box calls and status texts are handed straight to the window, which
 * owns the state; this class keeps only a reference, so the window must outlive it.
 */
#include "window_panel.h"

#include "main_window.h"
#include "message_log.h"
#include "port_dialog.h"
#include "wait_box.h"

namespace zt {
namespace {

// None leaves the switch and gives a box without an icon, as does any value outside the
// enumeration.
QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(MsgAnswer a) {
    switch (a) {
        case MsgAnswer::Cancel:
            return QMessageBox::Cancel;
        case MsgAnswer::Yes:
            return QMessageBox::Yes;
        case MsgAnswer::No:
            return QMessageBox::No;
        case MsgAnswer::Ok:
            break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons b) {
    switch (b) {
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

void SetUpMessageBox(QMessageBox& box, const Message& message) {
    box.setIcon(IconOf(message.icon));
    // A box without a title of its own carries the program's title.
    box.setWindowTitle(message.title.isEmpty() ? MainCaption() : message.title);
    QString text = message.text;
    // Pairs go first. Were single returns replaced before them, "a\r\nb" would become two line
    // breaks and show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);
    box.setStandardButtons(ButtonsOf(message.buttons));
    // Must follow setStandardButtons: the default is looked up among the buttons already in the
    // box.
    box.setDefaultButton(ButtonOf(message.defaultAnswer));
}

// Whatever is not Ok, Yes or No counts as Cancel, including a box closed without a button.
MsgAnswer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            break;
    }
    return MsgAnswer::Cancel;
}

MsgAnswer WindowPanel::ShowMessage(const Message& message) {
    QMessageBox box(&window_);
    SetUpMessageBox(box, message);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    // A box with only Yes and No has no Cancel to report, so closing it in any way other than Yes
    // is answered with No. Callers of such a box need to handle just two answers.
    if (message.buttons == MsgButtons::YesNo && clicked != QMessageBox::Yes) return MsgAnswer::No;
    return AnswerOf(clicked);
}

void WindowPanel::ShowWaitBox(const QString& firstLine, const QString& cancelCaption) {
    window_.Wait()->ShowBox(firstLine, cancelCaption);
}
void WindowPanel::SetWaitLine(const QString& firstLine) {
    window_.Wait()->SetFirstLine(firstLine);
}
void WindowPanel::SetWaitSecondLine(const QString& text) {
    window_.Wait()->SetSecondLine(text);
}
void WindowPanel::CloseWaitBox() {
    window_.Wait()->CloseBox();
}
void WindowPanel::ShowNotice(const Notice& notice) {
    window_.Messages()->Add(notice);
    // The replacement works on a copy, so the message log gets the notice with its line breaks
    // while the status bar shows "A\rB" as "A B".
    window_.SetStatusText(QString(notice.text).replace(QChar('\r'), QChar(' ')));
}

void WindowPanel::SetStatusText(const QString& text) {
    window_.SetStatusText(text);
}

PortChoice WindowPanel::ChoosePort(int currentPortNo) {
    PortDialog dlg(currentPortNo, window_.ProbeTransport(), &window_.settings_, window_.Panel(),
                   &window_);
    // A dismissed dialog returns false together with the port passed in, so the number in the
    // result is usable either way.
    if (dlg.exec() != QDialog::Accepted) return {false, currentPortNo};
    return {true, dlg.ChosenPort()};
}

}  // namespace zt
