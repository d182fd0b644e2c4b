#pragma once
// The splash window: the program's name while it starts, counting down from five once a
// second; any key or click closes it early.

#include <QDialog>

class QLabel;
class QTimer;

namespace zt {

class SplashWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr, int seconds = 5);

    [[nodiscard]] int Remaining() const { return remaining_; }
    // One tick of the countdown, as the timer gives it.
    void Tick();

    // Shows the window modally until it closes.
    static void Run(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void ShowRemaining();

    int remaining_;
    QLabel* count_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace zt
