// The controls of the rosette dialog.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "compute/rosette.h"
#include "dialog_style.h"
#include "ui/common/twips.h"
#include "ybh_form.h"

namespace zt {
namespace {

inline constexpr int kVisibleRows = 5;
inline constexpr int kLegendHeight = 1020;
// 1020 - 780 = 240 twips, added to the tops of the controls under the legend, so a change of
// kLegendHeight shifts them along with it.
inline constexpr int kBelowLegend = kLegendHeight - 780;  // the rest moves down by this
inline constexpr int kRowGap = 60;                        // twips above each row
inline constexpr int kPictureLeft = 1500;
inline constexpr int kPictureTop = 1320 + kBelowLegend;
inline constexpr int kPictureWidth = 5880;
inline constexpr int kFieldLeft = 2460;
// The pitch leaves 90 twips between fields. The fourth one ends at 2460 + 3 * 780 + 690 = 5490,
// short of the scroll bar, which starts near 5880 - 255 = 5625.
inline constexpr int kFieldPitch = 780;
inline constexpr int kFieldWidth = 690;
inline constexpr int kScrollWidth = 255;

int Px(int twips) {
    return TwipsToPixels(twips);
}

QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(Px(left), Px(top), Px(width), Px(300));
    return label;
}

}  // namespace

// The entries run in two columns, left to right and then down. Entry 3 lands at left 3690, top
// 360; entry 4 starts the third line at 660 and ends at 960, inside the frame's 1020. QT_TR_NOOP
// only marks the names for translation, and tr() looks them up in the loop.
void YbhForm::BuildLegend() {
    const struct {
        const char* name;
        const char* angles;
    } legend[] = {{QT_TR_NOOP("两片直角"), "0       90"},
                  {QT_TR_NOOP("三片直角"), "0       45     90"},
                  {QT_TR_NOOP("等    角"), "0       60     120"},
                  {QT_TR_NOOP("伞    形"), "0       45     90     135"},
                  {QT_TR_NOOP("扇    形"), "0       60     90     120"}};
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Legend"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(Px(120), Px(60), Px(7260), Px(kLegendHeight));
    for (int i = 0; i < 5; ++i) {
        const int left = 90 + (i % 2) * 3600;
        const int top = 60 + (i / 2) * 300;
        QLabel* name = Label(frame, tr(legend[i].name), left, top, 960);
        name->setObjectName(QStringLiteral("LegendName(%1)").arg(i));
        // The angles start 1020 twips after the name and end at 3630 in the left column, just
        // before the right column begins at 3690.
        Label(frame, QString::fromLatin1(legend[i].angles), left + 1020, top, 2520);
    }
}

// Only creates the controls; the constructor adds the working boxes and FillPointList the points.
// The combo box takes its height from its size hint, so it follows the font instead of a fixed
// twips value.
void YbhForm::BuildBoxList() {
    Label(this, tr("机箱号"), 120, 960 + kBelowLegend, 1200);
    jbjxCombo_ = new QComboBox(this);
    jbjxCombo_->setObjectName(QStringLiteral("jbjxCombo"));
    jbjxCombo_->setGeometry(Px(120), Px(1260 + kBelowLegend), Px(1200),
                            jbjxCombo_->sizeHint().height());
    Label(this, tr("包含的测点"), 120, 1740 + kBelowLegend, 1200);
    cdList_ = new QListWidget(this);
    cdList_->setObjectName(QStringLiteral("cdList"));
    cdList_->setGeometry(Px(120), Px(2040 + kBelowLegend), Px(1200), Px(1500));
}

// Creates the rows of all groups once, as children of the frame. Scrolling only moves and hides
// them, so row k belongs to group k throughout and off-screen groups keep their entries.
void YbhForm::BuildRows() {
    const char* heads[] = {QT_TR_NOOP("组号"),  QT_TR_NOOP("应变花类型"), QT_TR_NOOP("测点1"),
                           QT_TR_NOOP("测点2"), QT_TR_NOOP("测点3"),      QT_TR_NOOP("测点4")};
    const int headLeft[] = {60,
                            720,
                            kFieldLeft,
                            kFieldLeft + kFieldPitch,
                            kFieldLeft + 2 * kFieldPitch,
                            kFieldLeft + 3 * kFieldPitch};
    for (int i = 0; i < 6; ++i) {
        // The headings are children of the dialog, not of the frame, so kPictureLeft is added to
        // line them up with the columns: the first gauge heading starts at 1500 + 2460 = 3960.
        QLabel* head = Label(this, tr(heads[i]), kPictureLeft + headLeft[i], 1020 + kBelowLegend,
                             i == 1 ? 1680 : kFieldWidth);
        head->setAlignment(Qt::AlignCenter);
    }
    picture_ = new QFrame(this);
    picture_->setObjectName(QStringLiteral("Picture1"));
    picture_->setFrameShape(QFrame::Box);
    // The position in this list is the type number: the undefined entry is 0 and the rosette types
    // follow as 1 to 5. SetType and StoreRosettes use the index directly, so the order must not
    // change.
    QStringList types{tr("未 定 义")};
    for (int t = 1; t <= 5; ++t)
        types << RosetteTypeName(t);
    for (int k = 0; k < kRosetteGroups; ++k) {
        GroupRow& row = rows_[static_cast<size_t>(k)];
        row.zuhao = new QLabel(QString::number(k + 1), picture_);
        row.zuhao->setObjectName(QStringLiteral("zuhao(%1)").arg(k));
        row.zuhao->setAlignment(Qt::AlignCenter);
        row.zuhao->setFrameShape(QFrame::Box);
        row.zuhao->setAutoFillBackground(true);
        QPalette white = row.zuhao->palette();
        white.setColor(QPalette::Window, Qt::white);
        row.zuhao->setPalette(white);
        row.type = new QComboBox(picture_);
        row.type->setObjectName(QStringLiteral("Combo1(%1)").arg(k));
        row.type->addItems(types);
        // k is captured by value, giving each list its own row. SetType sets the index of this
        // same list, which does not emit activated, so the call does not repeat itself.
        connect(row.type, &QComboBox::activated, this, [this, k](int type) { SetType(k, type); });
        for (int g = 0; g < kRosetteGauges; ++g) {
            auto* field = new QLineEdit(picture_);
            field->setObjectName(QStringLiteral("Text%1(%2)").arg(g + 1).arg(k));
            field->setAlignment(Qt::AlignCenter);
            // Three characters still allow numbers above kHighestRosettePoint and letters too;
            // both are judged only on OK or Apply.
            field->setMaxLength(3);
            field->installEventFilter(this);
            // textEdited reports the user's typing but not setText, so loading a box does not come
            // through here. The button is built after the rows; the lambda reads command1_ only
            // when it runs.
            connect(field, &QLineEdit::textEdited, this, [this] { command1_->setEnabled(true); });
            row.fields[static_cast<size_t>(g)] = field;
        }
    }
    const int rowHeight = rows_[0].type->sizeHint().height();
    // The rows are measured in pixels from the size hint. Five rows need six gaps of 60 twips, 360
    // in all, and the 400 added here covers them with a little to spare.
    picture_->setGeometry(Px(kPictureLeft), Px(kPictureTop), Px(kPictureWidth),
                          kVisibleRows * rowHeight + Px(400));
    vScroll_ = new QScrollBar(Qt::Vertical, picture_);
    vScroll_->setObjectName(QStringLiteral("VScroll1"));
    // The value is the index of the top row. With twenty groups it runs from 0 to 15, so the last
    // position shows groups 16 to 20 and no empty rows.
    vScroll_->setRange(0, kRosetteGroups - kVisibleRows);
    vScroll_->setPageStep(kVisibleRows);
    // Reads the frame's size, so the frame must have its geometry by now.
    vScroll_->setGeometry(picture_->width() - Px(kScrollWidth) - picture_->frameWidth(),
                          picture_->frameWidth(), Px(kScrollWidth),
                          picture_->height() - 2 * picture_->frameWidth());
    connect(vScroll_, &QScrollBar::valueChanged, this, &YbhForm::ShowRows);
}

// Rows first to first + 4 are on show, the first 60 twips from the top and each further
// one 60 twips below the type list of the row above.
void YbhForm::ShowRows(int first) {
    const int rowHeight = rows_[0].type->sizeHint().height();
    for (int k = 0; k < kRosetteGroups; ++k) {
        GroupRow& row = rows_[static_cast<size_t>(k)];
        // With first = 5, row 7 gets slot 2 and sits two row heights and three gaps from the top.
        // Rows above the window get a negative slot and are hidden, like those from slot 5 on.
        const int slot = k - first;
        const bool shown = slot >= 0 && slot < kVisibleRows;
        const int top = Px(kRowGap) + slot * (rowHeight + Px(kRowGap));
        row.zuhao->setGeometry(Px(60), top, Px(600), rowHeight);
        row.type->setGeometry(Px(720), top, Px(1680), rowHeight);
        for (int g = 0; g < kRosetteGauges; ++g)
            row.fields[static_cast<size_t>(g)]->setGeometry(Px(kFieldLeft + g * kFieldPitch), top,
                                                            Px(kFieldWidth), rowHeight);
        row.zuhao->setVisible(shown);
        row.type->setVisible(shown);
        for (QLineEdit* field : row.fields)
            field->setVisible(shown);
    }
}

void YbhForm::BuildButtons() {
    // The table holds the addresses of the member pointers, so the loop both creates each button
    // and stores it in its member.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left;
    } buttons[] = {{&comOk_, "ComOK", QT_TR_NOOP("确定[&O]"), 2400},
                   {&command1_, "Command1", QT_TR_NOOP("应用[&A]"), 3960},
                   {&comCanel_, "ComCanel", QT_TR_NOOP("取消[&C]"), 5520}};
    // Everything from here down hangs on the frame's bottom edge, which depends on the font's row
    // height; the dialog's fixed height is derived from it in turn.
    const int top = picture_->geometry().bottom() + Px(240);
    for (const auto& b : buttons) {
        *b.button = DialogButton(this, b.name, tr(b.caption));
        (*b.button)->setGeometry(Px(b.left), top, Px(1335), Px(375));
    }
    setFixedSize(Px(7500), top + Px(375) + Px(180));
}

}  // namespace zt
