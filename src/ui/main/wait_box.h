#pragma once
// The wait box frmChecking: a small topmost window that tells the operator what a box
// operation is doing, with a cancel button only where the operation can be cancelled.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zt {

struct AppContext;

class WaitBox : public QDialog {
    Q_OBJECT
  public:
    WaitBox(AppContext& ctx, QWidget* parent = nullptr);

    // An empty cancelCaption hides the button and puts the line where the operations
    // without a button want it (80 twips from the left, 100 twips above the middle).
    void ShowBox(const QString& firstLine, const QString& cancelCaption);
    void SetFirstLine(const QString& text);
    // A line that ends in "N / M" (查找机箱号:5 / 16) also moves the progress bar below it.
    void SetSecondLine(const QString& text);
    void CloseBox();

  signals:
    // The cancel button; SearchCancel is set already.
    void CancelRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

  private:
    void PlaceLines();

    AppContext& ctx_;
    QLabel* lbl_ = nullptr;
    QLabel* LblFind_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace zt
