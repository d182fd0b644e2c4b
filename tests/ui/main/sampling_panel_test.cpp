// The sampling panel's number boxes and its place on low screens.

#include "ui/main/sampling_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

#include "main_fixture.h"

namespace zt::test {
namespace {

using SamplingPanelTest = MainWindowTest;

// The line edit of each number box, and the widget the keys go to (the combo itself for
// the editable combo 采样间隔, as they do on screen).
struct NumberBox {
    const char* name;
    QLineEdit* edit;
    QWidget* keyTarget;
};

// All three object names must exist in the panel: the combo is dereferenced right here for its
// line edit, and the other two pointers are handed on unchecked.
std::vector<NumberBox> NumberBoxes(SamplingPanel& p) {
    auto* combo = p.findChild<QComboBox*>(QStringLiteral("TimeCombo"));
    auto* num = p.findChild<QLineEdit*>(QStringLiteral("TxtNum"));
    auto* ave = p.findChild<QLineEdit*>(QStringLiteral("TxtAve"));
    return {{"TimeCombo", combo->lineEdit(), combo}, {"TxtNum", num, num}, {"TxtAve", ave, ave}};
}

// Delivers the text as a commit without any key press, so a filter that looks only at keys would
// miss it. sendEvent returns after the event is handled, so the caller can check the text at once.
void CommitFromInputMethod(QWidget* target, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

TEST_F(SamplingPanelTest, NumberBoxesTakeOnlyDigitsFromKeysPasteAndInputMethods) {
    AddBox(0);
    Start();
    window->Sampling()->findChild<QRadioButton*>(QStringLiteral("OptSample(1)"))->setChecked(true);
    for (const NumberBox& box : NumberBoxes(*window->Sampling())) {
        SCOPED_TRACE(box.name);
        box.edit->clear();
        // Letter, minus, blank and point are dropped one by one while the digits around them stay,
        // which leaves 123.
        QTest::keyClicks(box.keyTarget, QStringLiteral("1a-2 .3"));
        EXPECT_EQ(box.edit->text(), QStringLiteral("123"));
        QTest::keyClick(box.keyTarget, Qt::Key_Backspace);
        EXPECT_EQ(box.edit->text(), QStringLiteral("12"));

        // A paste is taken whole or not at all: the digit in "4x" is not picked out, so 12 stays,
        // while a plain "4" is appended.
        QApplication::clipboard()->setText(QStringLiteral("4x"));
        box.edit->paste();
        EXPECT_EQ(box.edit->text(), QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("4"));
        box.edit->paste();
        EXPECT_EQ(box.edit->text(), QStringLiteral("124"));

        // The Chinese numeral is refused although it means a number. With the 5 that follows,
        // every box leaves the loop holding 1245, and the checks after the loop build on that.
        CommitFromInputMethod(box.keyTarget, QStringLiteral("五"));
        EXPECT_EQ(box.edit->text(), QStringLiteral("124"));
        CommitFromInputMethod(box.keyTarget, QStringLiteral("5"));
        EXPECT_EQ(box.edit->text(), QStringLiteral("1245"));
    }
    // 采样次数 keeps its five places.
    QLineEdit* num = window->Sampling()->findChild<QLineEdit*>(QStringLiteral("TxtNum"));
    // Four of the five places are already taken by 1245, so only the 6 still fits and 7 and 8 are
    // lost. The interval box was not touched again and still reads 1245.
    QTest::keyClicks(num, QStringLiteral("678"));
    EXPECT_EQ(num->text(), QStringLiteral("12456"));
    EXPECT_EQ(window->Sampling()->Values().plan.intervalSeconds, 1245);
    EXPECT_EQ(window->Sampling()->Values().plan.count, 12456);
}

// Every control of 定时采样参数 keeps at least the height it needs and every caption its
// whole text; the panel scrolls to the frame when the screen is too low for all of it.
class LowScreen : public SamplingPanelTest, public ::testing::WithParamInterface<QSize> {};

// The sizes are read only after the window is exposed and pending events are handled, since the
// layout is not settled before that.
TEST_P(LowScreen, TheTimedFrameStaysLegible) {
    AddBox(0);
    Start();
    window->resize(GetParam());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents();

    auto* frame = window->Sampling()->findChild<QGroupBox*>(QStringLiteral("FrameSep(3)"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("定时采样参数"));
    EXPECT_GE(frame->height(), frame->minimumSizeHint().height());
    for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo asks whether the control would show if the frame did, so controls hidden on
        // purpose are skipped and scrolling has no influence.
        if (!control->isVisibleTo(frame)) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_GE(control->height(), control->minimumSizeHint().height());
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
    }

    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("PanelScroll"));
    ASSERT_NE(scroll, nullptr);
    scroll->ensureWidgetVisible(frame, 0, 0);
    // Frame and viewport have different parents, so both rectangles are compared in global
    // coordinates. The whole frame must lie inside, so the check also fails when the frame is
    // taller than the viewport.
    const QRect inView(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    EXPECT_TRUE(inView.contains(QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size())));
}

INSTANTIATE_TEST_SUITE_P(Screens, LowScreen, ::testing::Values(QSize(1024, 600), QSize(800, 600)),
                         [](const auto& info) {
                             // Gives names such as 1024x600; GoogleTest accepts only letters,
                             // digits and underscores in them.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace zt::test
