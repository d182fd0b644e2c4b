#pragma once
// The rosette dialog "应变花设置": for each working box, twenty rosette groups with their
// type and the points of their gauges, five of them on show at a time.

#include <QDialog>
#include <array>

#include "rosette_check.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QScrollBar;

namespace zt {

struct AppContext;
class OperatorPanel;

class YbhForm : public QDialog {
    Q_OBJECT
  public:
    YbhForm(AppContext& ctx, OperatorPanel& panel, QWidget* parent = nullptr);
    ~YbhForm() override;

    // True once OK or Apply stored groups into the box table.
    [[nodiscard]] bool Stored() const { return stored_; }
    // The fields as they stand; 0 or the first invalid group, counted from 1.
    [[nodiscard]] int ValidateRosettes() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct GroupRow {
        QLabel* zuhao = nullptr;
        QComboBox* type = nullptr;
        std::array<QLineEdit*, kRosetteGauges> fields{};
    };

    void BuildLegend();
    void BuildBoxList();
    void BuildRows();
    void BuildButtons();

    void ClearRosetteRows();
    void LoadRosettes(int jh);
    void StoreRosettes(int jh);
    void FillPointList(int jh);
    void SetType(int k, int type);
    void ShowRows(int first);
    [[nodiscard]] int ComboBox() const;
    [[nodiscard]] RosetteEntries Entries() const;
    [[nodiscard]] RosetteFieldTexts FieldTexts() const;
    bool ValidateAndStore();

    void OnBoxChosen();
    void OnPointClicked(QListWidgetItem* item);
    void OnOk();
    void OnApply();
    void OnCancel();

    AppContext& ctx_;
    OperatorPanel& panel_;
    int box_ = -1;         // the box being edited
    int clickedRow_ = -1;  // the gauge field last clicked
    int clickedGauge_ = -1;
    bool stored_ = false;

    QComboBox* jbjxCombo_ = nullptr;
    QListWidget* cdList_ = nullptr;
    QFrame* picture_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    std::array<GroupRow, kRosetteGroups> rows_{};
    QPushButton* comOk_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* comCanel_ = nullptr;
};

}  // namespace zt
