/*
 * Lets the operator edit the rosette groups of one box at a time and writes them to the box table.
 * Choosing a box loads its groups into the rows; OK and Apply read the rows back, validate them
 * all and only then store them. The table is snapshotted on opening and after each successful
 * Apply, and Cancel restores it. The point list fills whichever gauge field was clicked last.
 */
#include "ybh_form.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "cell_text.h"
#include "compute/rosette.h"
#include "dialog_style.h"
#include "header_rewrite.h"
#include "measure/operator_panel.h"
#include "model/app_context.h"
#include "model/box_table.h"

namespace zt {
namespace {

const QColor kUsedField(255, 255, 255);
const QColor kUnusedField(192, 192, 192);

// The table keeps one array per gauge, indexed by group, so gauge and k both count from 0 here.
// Neither is checked: callers stay within kRosetteGauges and kRosetteGroups. The reference points
// into box, so assigning to it changes the table.
int16_t& PointField(BoxParams& box, int gauge, int k) {
    std::array<int16_t, kRosetteSlots>* fields[] = {&box.RosettePoint1, &box.RosettePoint2,
                                                    &box.RosettePoint3, &box.RosettePoint4};
    return (*fields[gauge])[static_cast<size_t>(k)];
}

}  // namespace

YbhForm::YbhForm(AppContext& ctx, OperatorPanel& panel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ctx_(ctx),
      panel_(panel) {
    setObjectName(QStringLiteral("ybhform"));
    setWindowTitle(tr("应变花设置"));
    setFont(SongFont(10.5));
    // The order matters: BuildButtons places its row below the frame that BuildRows creates, and
    // ClearRosetteRows further down needs both the rows and the Apply button.
    BuildLegend();
    BuildBoxList();
    BuildRows();
    BuildButtons();
    // The signal activated comes from a choice by the user only, so setCurrentIndex below does not
    // run OnBoxChosen, and the first box is loaded explicitly.
    connect(jbjxCombo_, &QComboBox::activated, this, &YbhForm::OnBoxChosen);
    connect(cdList_, &QListWidget::itemClicked, this, &YbhForm::OnPointClicked);
    connect(comOk_, &QPushButton::clicked, this, &YbhForm::OnOk);
    connect(command1_, &QPushButton::clicked, this, &YbhForm::OnApply);
    connect(comCanel_, &QPushButton::clicked, this, &YbhForm::OnCancel);

    SnapshotTable(ctx_);
    ClearRosetteRows();
    // The scroll bar already stands at 0, so setValue(0) emits no valueChanged; this direct call
    // is what lays out the rows.
    ShowRows(0);
    vScroll_->setValue(0);
    for (int jh = 0; jh < kBoxCount; ++jh) {
        if (ctx_.BoxTable[static_cast<size_t>(jh)].Status == 1)
            jbjxCombo_->addItem(QString::number(jh + 1));
    }
    if (jbjxCombo_->count() > 0) {
        jbjxCombo_->setCurrentIndex(0);
        box_ = ComboBox();
        FillPointList(box_);
        LoadRosettes(box_);
    }
}

YbhForm::~YbhForm() = default;

// Turns the 1-based number on show into a table index, so "3" gives 2. Anything outside the table
// gives -1, which the load, store and fill methods ignore.
int YbhForm::ComboBox() const {
    const int box = static_cast<int>(LeadingValue(jbjxCombo_->currentText())) - 1;
    return box >= 0 && box < kBoxCount ? box : -1;
}

// Type 0 empties all four fields. Another type only greys and disables the fields beyond its gauge
// count: their text stays, validation skips it, and StoreRosettes still writes its number.
void YbhForm::SetType(int k, int type) {
    command1_->setEnabled(true);
    GroupRow& row = rows_[static_cast<size_t>(k)];
    row.type->setCurrentIndex(type);
    const int used = RosetteElementCount(type);
    for (int g = 0; g < kRosetteGauges; ++g) {
        QLineEdit* field = row.fields[static_cast<size_t>(g)];
        if (type == 0) field->clear();
        QPalette pal = field->palette();
        pal.setColor(QPalette::Base, g < used ? kUsedField : kUnusedField);
        field->setPalette(pal);
        field->setEnabled(g < used);
    }
}

void YbhForm::ClearRosetteRows() {
    for (int k = 0; k < kRosetteGroups; ++k) {
        for (QLineEdit* field : rows_[static_cast<size_t>(k)].fields)
            field->clear();
        SetType(k, 0);
    }
}

// Groups without a rosette type are skipped, not emptied, so the rows must be cleared first or
// they would keep the previous box's entries.
void YbhForm::LoadRosettes(int jh) {
    if (jh < 0 || jh >= kBoxCount) return;
    BoxParams& box = ctx_.BoxTable[static_cast<size_t>(jh)];
    for (int k = 0; k < kRosetteGroups; ++k) {
        const int type = box.RosetteType[static_cast<size_t>(k)];
        if (!IsRosetteType(type)) continue;
        SetType(k, type);
        for (int g = 0; g < RosetteElementCount(type); ++g)
            rows_[static_cast<size_t>(k)].fields[static_cast<size_t>(g)]->setText(
                QString::number(PointField(box, g, k)));
    }
}

// The header of a test file carries the rosettes, so a file in use is rewritten. With
// no test in use the file name may still name an older test with other boxes, whose
// header must not be replaced.
void YbhForm::StoreRosettes(int jh) {
    if (jh < 0 || jh >= kBoxCount) return;
    BoxParams& box = ctx_.BoxTable[static_cast<size_t>(jh)];
    for (int k = 0; k < kRosetteGroups; ++k) {
        const GroupRow& row = rows_[static_cast<size_t>(k)];
        box.RosetteType[static_cast<size_t>(k)] = static_cast<int16_t>(row.type->currentIndex());
        for (int g = 0; g < kRosetteGauges; ++g)
            PointField(box, g, k) = PointOfField(row.fields[static_cast<size_t>(g)]->text());
    }
    // Nothing resets this flag, so Stored() remains true when Cancel follows an Apply.
    stored_ = true;
    if (!ctx_.DefinedFile.isEmpty() && ctx_.AppState != AppStateCode::NoFile &&
        !ctx_.TestFileName.isEmpty())
        RewriteTestHeader(ctx_, panel_);
}

void YbhForm::FillPointList(int jh) {
    cdList_->clear();
    if (jh < 0 || jh >= kBoxCount) return;
    const BoxParams& box = ctx_.BoxTable[static_cast<size_t>(jh)];
    // FirstPoint and LastPoint count from 0 and are both included: 0 and 9 list the points 1 to
    // 10.
    for (int p = box.FirstPoint + 1; p <= box.LastPoint + 1; ++p)
        cdList_->addItem(QString::number(p));
}

RosetteEntries YbhForm::Entries() const {
    RosetteEntries entries{};
    for (int k = 0; k < kRosetteGroups; ++k) {
        const GroupRow& row = rows_[static_cast<size_t>(k)];
        RosetteEntry& e = entries[static_cast<size_t>(k)];
        e.type = row.type->currentIndex();
        for (int g = 0; g < kRosetteGauges; ++g)
            e.points[static_cast<size_t>(g)] =
                PointOfField(row.fields[static_cast<size_t>(g)]->text());
    }
    return entries;
}

int YbhForm::ValidateRosettes() const {
    // The zt:: is needed because the member of the same name hides the free function.
    return zt::ValidateRosettes(Entries());
}

RosetteFieldTexts YbhForm::FieldTexts() const {
    RosetteFieldTexts texts;
    for (size_t k = 0; k < kRosetteGroups; ++k)
        for (size_t g = 0; g < kRosetteGauges; ++g)
            texts[k][g] = rows_[k].fields[g]->text();
    return texts;
}

// Groups are judged in order: a field that holds no number is named with the range, a
// group whose numbers do not make a rosette gets the general message.
bool YbhForm::ValidateAndStore() {
    const int box = ComboBox();
    const int invalid = ValidateRosettes();
    const std::optional<RosetteField> wrong = FirstNonNumberField(Entries(), FieldTexts());
    QString message;
    // The earlier group wins, and on a tie the field message does, being more exact. With a
    // non-number in group 5 and group 2 invalid, group 2 gets the general message; with the two
    // swapped, the field in group 2 is named.
    if (wrong && (invalid == 0 || wrong->group <= invalid)) {
        message = tr("第") + QString::number(wrong->group) + tr("组应变花测点") +
                  QString::number(wrong->gauge) + tr("输入非法，合理设置为1至") +
                  QString::number(kHighestRosettePoint) + tr("之间的测点号!");
    } else if (invalid != 0) {
        message = tr("第") + QString::number(invalid) + tr("组应变花设置错误!");
    }
    if (!message.isEmpty()) {
        panel_.ShowMessage({message, {}, MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok});
        return false;
    }
    StoreRosettes(box);
    return true;
}

void YbhForm::OnBoxChosen() {
    command1_->setEnabled(true);
    const int chosen = ComboBox();
    FillPointList(chosen);
    // Choosing the same box again keeps what was typed. Moving to another box replaces the rows,
    // and entries not yet stored are dropped.
    if (chosen == box_) return;
    box_ = chosen;
    ClearRosetteRows();
    LoadRosettes(box_);
}

void YbhForm::OnPointClicked(QListWidgetItem* item) {
    if (!item || clickedRow_ < 0) return;
    QLineEdit* field =
        rows_[static_cast<size_t>(clickedRow_)].fields[static_cast<size_t>(clickedGauge_)];
    // A field the row's type no longer uses takes no point.
    if (!field->isEnabled()) return;
    field->setText(item->text());
    // setText does not emit textEdited, so the Apply button has to be enabled by hand.
    command1_->setEnabled(true);
}

void YbhForm::OnOk() {
    if (ValidateAndStore()) accept();
}

void YbhForm::OnApply() {
    // After a refused Apply the button stays disabled until an edit, a type, a point or a box is
    // chosen.
    command1_->setEnabled(false);
    // The new snapshot makes the applied groups the state that a later Cancel returns to.
    if (ValidateAndStore()) SnapshotTable(ctx_);
}

void YbhForm::OnCancel() {
    RestoreTable(ctx_);
    reject();
}

// A click on a gauge field remembers it for the point list.
bool YbhForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a mouse press moves the target; tabbing to another field leaves the earlier one
    // remembered. The event is passed on, so the field still gets its cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int k = 0; k < kRosetteGroups; ++k) {
            for (int g = 0; g < kRosetteGauges; ++g) {
                if (rows_[static_cast<size_t>(k)].fields[static_cast<size_t>(g)] != watched)
                    continue;
                clickedRow_ = k;
                clickedGauge_ = g;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape neither applies nor cancels, as in the parameter dialog.
void YbhForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace zt
