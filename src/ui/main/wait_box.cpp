/*
 * Displays one or two lines of progress, an optional bar and an optional cancel button in a box
 * that is reused: ShowBox resets it, the line setters update it, CloseBox only hides it. The
 * setters repaint at once, so the text appears even if the caller does not return to the event
 * loop. Cancelling sets SearchCancel in the shared AppContext, then emits the signal and hides the
 * box.
 */
#include "wait_box.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include "model/app_context.h"
#include "ui/common/twips.h"

namespace zt {

WaitBox::WaitBox(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      ctx_(ctx) {
    setObjectName(QStringLiteral("frmChecking"));
    setWindowTitle(tr("请稍候"));
    setModal(false);
    QFont f = font();
    f.setPointSize(12);
    f.setBold(true);
    setFont(f);
    lbl_ = new QLabel(this);
    lbl_->setObjectName(QStringLiteral("lbl"));
    lbl_->setAlignment(Qt::AlignCenter);
    LblFind_ = new QLabel(this);
    LblFind_->setObjectName(QStringLiteral("LblFind"));
    LblFind_->setAlignment(Qt::AlignCenter);
    LblFind_->hide();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PrgFind"));
    progress_->setTextVisible(false);
    progress_->hide();
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter from pressing the button and cancelling the operation by accident.
    cmdCancel_->setAutoDefault(false);
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        ctx_.SearchCancel = true;
        emit CancelRequested();
        CloseBox();
    });
    setFixedSize(248, 130);
    move(200, 180);
}

void WaitBox::ShowBox(const QString& firstLine, const QString& cancelCaption) {
    lbl_->setText(firstLine);
    LblFind_->hide();
    progress_->hide();
    cmdCancel_->setText(cancelCaption);
    cmdCancel_->setVisible(!cancelCaption.isEmpty());
    // PlaceLines chooses its layout by the button's hidden flag, so the flag has to be set first.
    PlaceLines();
    move(200, 180);
    show();
    raise();
    repaint();
}

void WaitBox::SetFirstLine(const QString& text) {
    lbl_->setText(text);
    lbl_->repaint();
}

void WaitBox::SetSecondLine(const QString& text) {
    LblFind_->setText(text);
    LblFind_->show();
    LblFind_->repaint();
    // The line is the operation's own text, translated; its count is the one part every
    // language keeps as it is.
    static const QRegularExpression count(QStringLiteral("(\\d+)\\s*/\\s*(\\d+)\\s*$"));
    // "5 / 16" at the end of the line gives a range of 0 to 16 and a value of 5. With no count at
    // the end the bar is hidden.
    const QRegularExpressionMatch m = count.match(text);
    progress_->setVisible(m.hasMatch());
    if (!m.hasMatch()) return;
    // The range goes first, because a progress bar ignores a value outside its current range.
    progress_->setRange(0, m.captured(2).toInt());
    progress_->setValue(m.captured(1).toInt());
    progress_->repaint();
}

void WaitBox::CloseBox() {
    hide();
}

void WaitBox::PlaceLines() {
    const int w = width();
    const int lineH = fontMetrics().height() + 4;
    // Asks isHidden, not isVisible: before the box itself is shown no child counts as visible,
    // even one that has not been hidden.
    if (cmdCancel_->isHidden()) {
        const int left = TwipsToPixels(80);
        lbl_->setGeometry(left, height() / 2 - TwipsToPixels(100) - lineH / 2, w - 2 * left, lineH);
    } else {
        lbl_->setGeometry(4, 10, w - 8, lineH);
    }
    // With a line height of 20 the second line starts at 34 and the bar at 58, above the button at
    // 90 in the box of 130.
    LblFind_->setGeometry(4, 10 + lineH + 4, w - 8, lineH);
    progress_->setGeometry(20, 10 + 2 * (lineH + 4), w - 40, 12);
    cmdCancel_->setGeometry((w - 140) / 2, height() - 40, 140, 30);
}

void WaitBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceLines();
}

// Escape presses the cancel button when there is one; a box without a button cannot be
// dismissed, because its operation cannot be cancelled.
void WaitBox::reject() {
    if (cmdCancel_->isVisible()) cmdCancel_->click();
}

}  // namespace zt
