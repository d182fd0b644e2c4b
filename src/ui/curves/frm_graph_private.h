#pragma once
// The controls and the state of the curve window, shared by its two source files: the
// one that builds the controls and the one that gives them their behaviour.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

#include "curve_buffer.h"
#include "curves_entry.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace zt {

class OperatorPanel;
class PicDraw;
class SettingsStore;

template <typename T>
using PerCurve = std::array<T*, kCurveCount>;

enum class AxisModeCode : int { Automatic = 0, Custom = 1 };

class FrmGraphPrivate : public QObject {
    Q_OBJECT

  public:
    FrmGraphPrivate(FrmGraph& window, AppContext& ctx, const SettingsStore& settings,
                    OperatorPanel& panel);

    // Building (frm_graph_build.cpp).
    void BuildControls();

    // Behaviour (frm_graph.cpp).
    void Connect();
    void ResetSettings();
    void FillChannelLists();
    void Open();
    void Release();
    void ChooseChannel(int curve, bool ofY, int index);
    void EnableCurveControls(int curve, bool on);
    void SetCurveType(CurveTypeCode type);
    void SetOptAxisState();
    void TabClicked(int index);
    void SaveCurveColor();
    void AppendCurvePoint();
    void RebuildCurves();
    void GetAxisMaxValue();
    void StepDefaultClicked();
    void Draw();
    // False, with a message naming the box and its range, when a box does not hold a number.
    bool AxisBoxesHoldNumbers(std::initializer_list<QLineEdit*> boxes);
    void DrawAlarmLimits();
    void Print();
    void Copy();
    [[nodiscard]] int PointCount() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    FrmGraph& w;
    AppContext& ctx;
    const SettingsStore& settings;
    OperatorPanel& panel;

    // Controls, parented to the window.
    PicDraw* PicDraw_ = nullptr;
    QTabBar* TabStrip1 = nullptr;
    std::array<QGroupBox*, 2> FrameGrup{};
    std::array<QRadioButton*, 2> OptCurveType{};
    PerCurve<QGroupBox> FrameChannelGrup{};
    PerCurve<QCheckBox> ChkCurve{};
    PerCurve<QComboBox> CmbCh1{};
    PerCurve<QComboBox> CmbCh2{};
    PerCurve<QLabel> LblChX{};
    PerCurve<QLabel> LblChY{};
    PerCurve<QLabel> LblCurValue{};
    PerCurve<QLabel> LblColor{};
    QCheckBox* ChkDrawGrid = nullptr;
    std::array<QRadioButton*, 2> OptAxis{};
    QGroupBox* FrameAxisSet = nullptr;
    QLineEdit* txtXMax = nullptr;
    QLineEdit* txtYMax = nullptr;
    QLineEdit* txtXStep = nullptr;
    QLineEdit* txtYStep = nullptr;
    QPushButton* StepDefault = nullptr;
    std::array<QRadioButton*, 3> OptAxis1{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* CmdCopy = nullptr;
    QPushButton* Command1 = nullptr;

    // State; reset by every opening.
    bool open = false;
    std::unique_ptr<CurveBuffer> buffer;
    CurveChannels XChannel{};
    CurveChannels YChannel{};
    CurveFlags CurveOn{};
    CurveTypeCode CurveType = CurveTypeCode::XT;
    AxisModeCode AxisMode = AxisModeCode::Automatic;
    int AxisLayout = 0;
    float AxisXMax = 0;
    float AxisYMax = 0;
    bool GridOn = true;
    bool ChannelsChanged = false;

    FrmGraph::PdfNameChooser pdfNameChooser;
};

}  // namespace zt
