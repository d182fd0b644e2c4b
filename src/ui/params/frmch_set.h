#pragma once
// The parameter dialog "参数设置": the box, bridge and channel tabs over the box table,
// the compact and expanded grid modes with the working-box choice, the alarm colours and
// the decimal places of results, and Apply / OK / Cancel over the table's undo point.

#include <QDialog>
#include <array>

#include "color_swatch.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace zt {

struct AppContext;
class CellEditing;
class OperatorPanel;
class SettingsStore;

// The most decimal places results are written with: a float holds about seven
// significant digits, so more would only show noise.
inline constexpr int kMaxDecimalPlaces = 6;

class FrmchSet : public QDialog {
    Q_OBJECT
  public:
    // setupTab: the tab to open on, 1 box, 2 bridge, 3 channel (other values: none).
    FrmchSet(AppContext& ctx, SettingsStore& settings, OperatorPanel& panel, int setupTab,
             ColorPicker picker = PlatformColorPicker(), QWidget* parent = nullptr);
    ~FrmchSet() override;

    // Makes the edits final: NeedBalance of boxes whose point range changed, the undo
    // point, the settings and the header of the test file in use. False when the decimal
    // places are refused; nothing is applied then.
    bool Apply();

  signals:
    // Apply changed the point range of a box: the lamps show it as needing a balance.
    void PointRangesChanged();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void BuildTabStrip();
    void BuildPages();
    void BuildDotGroup();
    void BuildAlertGroup();
    void BuildWorkGroup();
    void BuildButtons();
    void Connect();

    void Load();
    void Activate();
    void SelectTab(int setupTab);
    void ArrangeFor(const QString& key);
    void ModeSwitch(int mode);
    void Rebuild();
    [[nodiscard]] int ChosenBox() const;
    void PickColour(ColorSwatch* swatch);
    void OnOk();
    void OnCancel();

    AppContext& ctx_;
    SettingsStore& settings_;
    OperatorPanel& panel_;
    int setupTab_;
    ColorPicker picker_;
    bool activated_ = false;

    QTabBar* tabStrip_ = nullptr;
    QFrame* tabBody_ = nullptr;
    std::array<QFrame*, 3> pages_{};  // FrameSet(1..3)
    CellEditing* boxTab_ = nullptr;
    CellEditing* channelTab_ = nullptr;
    CellEditing* bridgeTab_ = nullptr;
    QFrame* dotGroup_ = nullptr;
    QLineEdit* textDot_ = nullptr;
    QFrame* alertGroup_ = nullptr;
    ColorSwatch* upAlert_ = nullptr;
    ColorSwatch* downAlert_ = nullptr;
    QFrame* workGroup_ = nullptr;
    QComboBox* workCombo_ = nullptr;
    std::array<QRadioButton*, 2> cdOption_{};
    QPushButton* comOk_ = nullptr;
    QPushButton* comAply_ = nullptr;
    QPushButton* comCel_ = nullptr;
};

}  // namespace zt
