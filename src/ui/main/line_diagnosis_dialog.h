#pragma once
// 线路诊断: the line's figures per box from the journal of the test in use, over the last
// N passes, so that a bad cable or a box that answers late shows before it costs data.
// It reads the journal only; the line goes on meanwhile, and 刷新 reads it again.

#include <QDialog>

class QLabel;
class QSpinBox;
class QTableWidget;

namespace zt {

class LineDiagnosisDialog : public QDialog {
    Q_OBJECT
  public:
    LineDiagnosisDialog(QString journalPath, QWidget* parent = nullptr);

    // Reads the journal again and fills the table.
    void Refresh();

  private:
    QString journalPath_;
    QSpinBox* passes_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace zt
