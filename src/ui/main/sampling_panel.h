#pragma once
// The sampling panel on the right of the main window: how to sample (once or on a timer),
// the timer's parameters, the description of the test state and the sample button with
// the stop button that covers it while a timed run goes on.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include "measure/sample_request.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;
class QToolButton;

namespace zt {

struct AppContext;

class SamplingPanel : public QWidget {
    Q_OBJECT
  public:
    explicit SamplingPanel(AppContext& ctx, QWidget* parent = nullptr);

    // What the operator set, read when a sampling run starts: the timer's texts parsed
    // into the numbers of a TimedPlan.
    [[nodiscard]] SampleRequest Values() const;
    void SetCountText(const QString& text);
    void SetAverageText(const QString& text);
    void FocusAverage();

    // Single sampling chosen, saving on, start pickers at the given moment.
    void ResetForStartup(const QDateTime& now);

    void UpdateSampleFrames();
    void SetSamplingControls(int state);
    void ShowStopButton(bool show);
    void SetSampleButtonEnabled(bool enabled);
    // The timer's parameters, locked while a timed run goes on.
    void SetTimedParametersEnabled(bool enabled);

    void SetDescriptions(const QStringList& notes, int current);
    void ClearDescriptions();
    void SelectDescription(int index);

    [[nodiscard]] QComboBox* Descriptions() const { return CmbDescrip_; }
    [[nodiscard]] QPushButton* SampleButton() const { return CmdSample_; }
    [[nodiscard]] QPushButton* StopButton() const { return CmdStopSample_; }

  signals:
    void SampleRequested();
    // The stop button of a timed run; StopRequest is set already.
    void StopRequested();
    void DescriptionChosen(int index);

  private:
    QGroupBox* BuildModeFrame();
    QGroupBox* BuildTimedFrame();
    QGroupBox* BuildInfoFrame();
    QGroupBox* BuildButtonFrame();
    void OnTimedToggled(bool timed);
    void StepCount(int delta);
    [[nodiscard]] QList<QWidget*> TimedControls() const;

    AppContext& ctx_;
    QGroupBox* frames_[4] = {};  // FrameSep(2..5)
    QRadioButton* OptSample_[2] = {};
    QToolButton* SSRibSave_ = nullptr;
    QLabel* LblControl_[3] = {};
    QComboBox* TimeCombo_ = nullptr;
    QComboBox* Unitlist_ = nullptr;
    QLineEdit* TxtNum_ = nullptr;
    QWidget* SpinBtn_ = nullptr;
    QLineEdit* TxtAve_ = nullptr;
    QCheckBox* ChkStartDay_ = nullptr;
    QDateTimeEdit* DTPicker2_ = nullptr;
    QCheckBox* ChkStartTime_ = nullptr;
    QDateTimeEdit* DTPicker1_ = nullptr;
    QComboBox* CmbDescrip_ = nullptr;
    QPushButton* CmdSample_ = nullptr;
    QPushButton* CmdStopSample_ = nullptr;
    QStackedLayout* buttonStack_ = nullptr;
};

}  // namespace zt
