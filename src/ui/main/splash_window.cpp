/*
 * Shows a frameless, centred dialog whose label counts down once a second and which closes itself
 * at zero. The constructor starts the timer, Tick lowers the shared counter and redraws it, and
 * the timeout, a key and a mouse press all end in accept(). Run wraps this in a modal call that
 * returns after the close.
 */
#include "splash_window.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace zt {

SplashWindow::SplashWindow(QWidget* parent, int seconds)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      remaining_(seconds) {
    setObjectName(QStringLiteral("frmSplash"));
    setStyleSheet(QStringLiteral("QDialog{background:#f4f7fb;border:2px solid #2f5d8a;}"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(30, 24, 30, 18);
    auto* logo = new QLabel(this);
    logo->setPixmap(QIcon(QStringLiteral(":/zt4610/icons/logo.svg")).pixmap(QSize(300, 72)));
    logo->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(tr("ZT4610静态应变测量系统"), this);
    QFont f = title->font();
    f.setPointSize(18);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto* sub = new QLabel(tr("十六台采集箱 · 每台十个测点 · RS-232"), this);
    sub->setAlignment(Qt::AlignCenter);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("LblCount"));
    count_->setAlignment(Qt::AlignRight);
    lay->addWidget(logo);
    lay->addWidget(title);
    lay->addWidget(sub);
    lay->addSpacing(12);
    lay->addWidget(count_);
    ShowRemaining();
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &SplashWindow::Tick);
    timer_->start();
    setFixedSize(460, 260);
    // The size must be fixed before this, as rect() supplies the half size to subtract. In a free
    // area of 1920 x 1040 at the origin the centres are (959, 519) and (229, 129), so the window
    // goes to (730, 390).
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void SplashWindow::ShowRemaining() {
    count_->setText(QString::number(remaining_));
}

void SplashWindow::Tick() {
    // Starting from 5, the ticks show 4, 3, 2, 1, 0 and the fifth one closes the window. The guard
    // keeps the counter from going negative, so a start at 0 closes on the first tick.
    if (remaining_ > 0) --remaining_;
    ShowRemaining();
    if (remaining_ == 0) {
        timer_->stop();
        accept();
    }
}

// The base handler is not called, so Escape closes with accept() like any other key.
void SplashWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    accept();
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    (void)event;
    accept();
}

void SplashWindow::Run(QWidget* parent) {
    SplashWindow w(parent);
    w.exec();
}

}  // namespace zt
