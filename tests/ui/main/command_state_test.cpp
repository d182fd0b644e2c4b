// The availability of the commands in the states the operator meets, and that menus and
// toolbar always agree with the table.

#include "ui/main/command_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include "main_fixture.h"

namespace zt::test {
namespace {

// Checks which commands are available in two ways: on the plain result of ComputeCommandState, and
// on the actions of a window that has applied it. Both take their situations from one shared list,
// which ContextOf turns into contexts. The first way compares chosen names with expectations
// written by hand, while the second walks the complete menu and toolbar maps and asks only that
// the window agrees with them. A wrong rule in the table therefore shows up in the first way
// alone, and an action that isn't kept up to date shows up in the second.
struct StateCase {
    const char* name;
    bool busy;
    int boxes;
    AppStateCode state;
    int samples;
    int current;
    bool definedFile;
    QStringList on;   // commands that must be available
    QStringList off;  // commands that must not be
};

// Fields that a case doesn't mention keep the defaults of AppContext, so a rule that starts to
// depend on another field needs a new member here and in the window test below. The counts are
// narrowed to 16 bits. The file name is just text, as nothing here creates that file.
AppContext ContextOf(const StateCase& c) {
    AppContext ctx;
    ctx.BusyFlag = c.busy;
    ctx.WorkingBoxCount = static_cast<int16_t>(c.boxes);
    ctx.AppState = c.state;
    ctx.SampleCount = static_cast<int16_t>(c.samples);
    ctx.CurrentSampleNo = c.current;
    if (c.definedFile) ctx.DefinedFile = QStringLiteral("/tmp/a.TST");
    return ctx;
}

// Built on the first call and shared by reference between the tests. The cases with samples probe
// both ends of the range: of 5 samples, number 1 allows only xiay, number 5 only shangy and number
// 3 both, while 1 of 1 allows neither.
const std::vector<StateCase>& Cases() {
    static const std::vector<StateCase> cases = {
        {"busy search",
         true,
         2,
         AppStateCode::Recording,
         0,
         0,
         false,
         {"ShowContents(0)", "ShowContents(3)", "NewFile", "balance"},
         {"OpenFile", "chazjx", "PrinterSet", "jixcd", "dianqsj", "cedtx", "yingbh"}},
        {"no working box",
         false,
         0,
         AppStateCode::NoFile,
         0,
         0,
         false,
         {"OpenFile", "chazjx"},
         {"NewFile", "ContinueFile", "balance", "jixcd", "yingbh", "ShowGraph"}},
        {"browsing with samples",
         false,
         2,
         AppStateCode::Browsing,
         3,
         3,
         true,
         {"SaveAs", "TransToText", "FilePrint", "DelRecrd", "ShowGraph", "shangy"},
         {"NewFile", "xiay"}},
        {"first of five",
         false,
         1,
         AppStateCode::Recording,
         5,
         1,
         true,
         {"xiay"},
         {"shangy", "SaveAs"}},
        {"last of five", false, 1, AppStateCode::Recording, 5, 5, true, {"shangy"}, {"xiay"}},
        {"middle of five", false, 1, AppStateCode::Browsing, 5, 3, true, {"shangy", "xiay"}, {}},
        {"only sample", false, 1, AppStateCode::Browsing, 1, 1, true, {}, {"shangy", "xiay"}},
        {"empty file",
         false,
         1,
         AppStateCode::Recording,
         0,
         0,
         true,
         {"NewFile"},
         {"shangy", "xiay", "FilePrint", "DelRecrd", "SaveAs"}},
    };
    return cases;
}

TEST(CommandState, FollowsTheTableInEveryListedState) {
    for (const StateCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const CommandStates s = ComputeCommandState(ContextOf(c));
        // The fallback is the opposite of what is expected, here and in the loop below, so a name
        // that is absent from the map or misspelt in a case fails instead of passing by accident.
        for (const QString& name : c.on)
            EXPECT_TRUE(s.menu.value(name, false)) << name.toStdString();
        for (const QString& name : c.off)
            EXPECT_FALSE(s.menu.value(name, true)) << name.toStdString();
    }
}

TEST(CommandState, LeavesTheAlwaysAvailableCommandsAlone) {
    const CommandStates s = ComputeCommandState(AppContext{});
    // Absence is demanded, not a value of true: the window applies every entry of the maps, so any
    // entry would put these commands under the table's control.
    for (const char* name :
         {"ShowFirstData", "ShowEndData", "Senddown", "SampMesg", "ExitFile", "gongju", "shiysm"})
        EXPECT_FALSE(s.menu.contains(QString::fromLatin1(name))) << name;
    for (const char* key : {"DataFirst", "DataEnd", "ShowHelp"})
        EXPECT_FALSE(s.toolbar.contains(QString::fromLatin1(key))) << key;
}

using CommandStateWindow = MainWindowTest;

// The window applies the table to both its menus and its buttons in every state.
TEST_F(CommandStateWindow, MenusAndButtonsShowTheTable) {
    Start();
    for (const StateCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const AppContext want = ContextOf(c);
        // Copied field by field, so that whatever else the fixture has put into ctx stays in
        // place.
        ctx.BusyFlag = want.BusyFlag;
        ctx.WorkingBoxCount = want.WorkingBoxCount;
        ctx.AppState = want.AppState;
        ctx.SampleCount = want.SampleCount;
        ctx.CurrentSampleNo = want.CurrentSampleNo;
        ctx.DefinedFile = want.DefinedFile;
        window->UpdateCommandState();
        // Computed from ctx and not from want, so fields outside the list count equally on both
        // sides of the comparison.
        const CommandStates s = ComputeCommandState(ctx);
        for (auto it = s.menu.cbegin(); it != s.menu.cend(); ++it) {
            ASSERT_NE(window->MenuItem(it.key()), nullptr) << it.key().toStdString();
            EXPECT_EQ(window->MenuItem(it.key())->isEnabled(), it.value())
                << it.key().toStdString();
        }
        for (auto it = s.toolbar.cbegin(); it != s.toolbar.cend(); ++it) {
            ASSERT_NE(window->ToolButton(it.key()), nullptr) << it.key().toStdString();
            EXPECT_EQ(window->ToolButton(it.key())->isEnabled(), it.value())
                << it.key().toStdString();
        }
    }
}

TEST_F(CommandStateWindow, PressesTheButtonOfTheDisplayModeAndOfTheCurve) {
    Start();
    window->ChooseDisplayMode(2);
    EXPECT_TRUE(window->ToolButton("ShowFlower")->isChecked());
    EXPECT_FALSE(window->ToolButton("ShowStrain")->isChecked());
    EXPECT_TRUE(window->MenuItem("ShowContents(2)")->isChecked());
    EXPECT_FALSE(window->MenuItem("ShowContents(0)")->isChecked());
    // Setting the flag doesn't touch the button; the next UpdateCommandState carries it over.
    ctx.CurveShown = true;
    window->UpdateCommandState();
    EXPECT_TRUE(window->ToolButton("ShowGraph")->isChecked());
}

}  // namespace
}  // namespace zt::test
