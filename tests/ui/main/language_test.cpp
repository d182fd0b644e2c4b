// The languages: Qt's Chinese for the standard buttons and dialogs, the program's English
// from its own translation, the choice by locale and by the 选项 menu.

#include "ui/main/language.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

#include "main_fixture.h"
#include "sim/recording_panel.h"
#include "ui/common/flex_grid.h"
#include "ui/main/wait_box.h"
#include "ui/params/frmch_set.h"
#include "ui/params/ybh_form.h"

namespace zt::test {
namespace {

// Checks the interface language at three levels: the mapping from choice and locale to a spoken
// language, the Translations object whose texts last as long as it does, and windows and dialogs
// built while English is installed. ChineseTexts walks a widget tree and returns the texts that
// still hold CJK characters, so a failure prints where each one sits. EnglishWindow installs
// English before a test body calls Start(), because the window must be built with the translation
// already in place. The last test runs without a Translations object and covers the menu and the
// stored setting.
TEST(SpokenLanguage, TheChoiceWinsAndOtherwiseTheLocaleDecides) {
    // System follows the locale only for English; the other locales of the table, German and the C
    // locale among them, give Chinese. An explicit choice overrides the locale in both directions.
    const struct {
        UiLanguage choice;
        QLocale locale;
        UiLanguage spoken;
    } cases[] = {
        {UiLanguage::System, QLocale(QLocale::Chinese, QLocale::China), UiLanguage::Chinese},
        {UiLanguage::System, QLocale(QLocale::Chinese, QLocale::Taiwan), UiLanguage::Chinese},
        {UiLanguage::System, QLocale(QLocale::English, QLocale::UnitedStates), UiLanguage::English},
        {UiLanguage::System, QLocale(QLocale::English, QLocale::UnitedKingdom),
         UiLanguage::English},
        {UiLanguage::System, QLocale::c(), UiLanguage::Chinese},
        {UiLanguage::System, QLocale(QLocale::German, QLocale::Germany), UiLanguage::Chinese},
        {UiLanguage::English, QLocale(QLocale::Chinese, QLocale::China), UiLanguage::English},
        {UiLanguage::Chinese, QLocale(QLocale::English, QLocale::UnitedStates),
         UiLanguage::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenLanguage(c.choice, c.locale), c.spoken) << c.locale.name().toStdString();
}

TEST(SpokenLanguage, TheSettingsValueReadsBack) {
    // Written and read back, each choice must come out unchanged, or a restart would start in
    // another language than the one chosen.
    for (UiLanguage l : {UiLanguage::System, UiLanguage::Chinese, UiLanguage::English})
        EXPECT_EQ(LanguageOfSetting(SettingOfLanguage(l)), l);
    // A code that names no offered language falls back to System and raises no error.
    EXPECT_EQ(LanguageOfSetting(QStringLiteral("fr")), UiLanguage::System);
}

// A new box for each call, so that the text comes from the translators installed at that moment.
// The returned string is a copy and outlives the box.
QString ButtonText(QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

TEST(Translations, StandardButtonsSpeakTheLanguage) {
    const struct {
        UiLanguage language;
        QString ok;
        QString cancel;
        QString yes;
    } cases[] = {
        {UiLanguage::Chinese, QStringLiteral("确定"), QStringLiteral("取消"),
         QStringLiteral("是(&Y)")},
        {UiLanguage::English, QStringLiteral("&OK"), QStringLiteral("&Cancel"),
         QStringLiteral("&Yes")},
    };
    for (const auto& c : cases) {
        // Scoped to the loop body: the Chinese texts are gone before the English ones are
        // installed.
        const Translations installed(c.language);
        EXPECT_TRUE(installed.Complete());
        // Qt's own English carries accelerators on some platforms; compare without them.
        EXPECT_EQ(ButtonText(QDialogButtonBox::Ok).remove(u'&'), QString(c.ok).remove(u'&'));
        EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel).remove(u'&'),
                  QString(c.cancel).remove(u'&'));
        // Only the ampersand is dropped, on both sides: 是(&Y) is compared as 是(Y), &Yes as Yes.
        EXPECT_EQ(ButtonText(QDialogButtonBox::Yes).remove(u'&'), QString(c.yes).remove(u'&'));
    }
    // Gone with the object: the next start's choice is not mixed with this one.
    EXPECT_EQ(ButtonText(QDialogButtonBox::Ok).remove(u'&'), QStringLiteral("OK"));
}

// The base constructor builds no window, so the member is installed in time for Start(). It is
// also destroyed first, before the base destructor takes the window down.
class EnglishWindow : public MainWindowTest {
  protected:
    const Translations english{UiLanguage::English};
};

TEST_F(EnglishWindow, TheWindowAndTheOperationsSpeakEnglish) {
    ASSERT_TRUE(english.Complete());
    Start();
    EXPECT_EQ(window->WindowCaption(), QStringLiteral("ZT4610 Static Strain Measurement System "));
    EXPECT_EQ(window->MenuItem("OpenFile")->text(), QStringLiteral("&Open file..."));
    EXPECT_EQ(window->Wait()->windowTitle(), QStringLiteral("Please wait"));
    // No box was added to the line, so the first search ends with this text; the advice that
    // follows it is left unchecked.
    EXPECT_TRUE(window->StatusText().startsWith(
        QStringLiteral("No box found: nothing answered on COM1 (/dev/ttyS0)")))
        << window->StatusText().toStdString();

    // A text of the core's operations: the box check of 继续测试 finds box 1 gone.
    const QString path = MakeTestFile("a.TST", {0}, 1);
    // The file lists address 0, which the operator reads as box 1, while the simulated line serves
    // no box at all.
    window->OpenFileFromOutside(path);
    ASSERT_EQ(ctx.AppState, AppStateCode::Browsing);
    window->ContinueTestCommand();
    // Stops the test here if no message came, since back() below needs a non-empty list.
    ASSERT_FALSE(panel->messages.empty());
    EXPECT_EQ(panel->LastText(), QStringLiteral("1: box lost. Check its power!"));
    EXPECT_EQ(panel->messages.back().title, QStringLiteral("Warning"));
}

// CJK ideographs, their punctuation and the full-width forms (：, （): none belongs
// in an English text.
bool HasCjk(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Units and signs such as μ, ε, ℃ and △ lie below 0x3000 and pass; the full-width colon
        // U+FF1A falls in the last range.
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) ||
            (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// What stays Chinese on purpose: the maker's name under the logo, and the language item
// that names Chinese in itself for an operator who cannot read English.
bool KeptChinese(const QString& text) {
    // Compares the whole text, double spaces included. The same words inside a longer text are
    // still reported.
    return text == QStringLiteral("泽  拓  仪  器  有  限  公  司") ||
           text == QStringLiteral("中文");
}

// Every text the operator reads on a widget and its children, with where it was found:
// actions (text and tip), labels, buttons, group titles, tabs, list items, window titles
// and the fixed row and column of the grids.
QStringList ChineseTexts(const QWidget& root) {
    QStringList found;
    // An entry reads like "Left group: 采样方式". A widget without an object name is listed under its
    // class name, so it can still be traced.
    const auto check = [&found](const QObject* where, const char* what, const QString& text) {
        const QString name = where->objectName().isEmpty()
                                 ? QString::fromLatin1(where->metaObject()->className())
                                 : where->objectName();
        if (HasCjk(text) && !KeptChinese(text))
            found << QStringLiteral("%1 %2: %3").arg(name, QString::fromLatin1(what), text);
    };
    // findChildren leaves out the root itself, so its title needs a check of its own.
    check(&root, "window title", root.windowTitle());
    for (const QAction* a : root.findChildren<QAction*>()) {
        check(a, "action", a->text());
        // An action without a tip of its own returns its text here, so one untranslated action can
        // be listed twice.
        check(a, "tool tip", a->toolTip());
        check(a, "status tip", a->statusTip());
    }
    for (const QLabel* l : root.findChildren<QLabel*>())
        check(l, "label", l->text());
    // The common base class takes in push, radio, check and tool buttons alike.
    for (const QAbstractButton* b : root.findChildren<QAbstractButton*>()) {
        check(b, "button", b->text());
        check(b, "tool tip", b->toolTip());
    }
    for (const QGroupBox* g : root.findChildren<QGroupBox*>())
        check(g, "group", g->title());
    for (const QTabBar* t : root.findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i)
            check(t, "tab", t->tabText(i));
    for (const QComboBox* c : root.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i)
            check(c, "list item", c->itemText(i));
    for (const FlexGrid* g : root.findChildren<FlexGrid*>()) {
        for (int col = 0; col < g->Cols(); ++col)
            check(g, "head", g->TextMatrix(0, col));
        // Starts at 1 because the corner cell was already read with the header row.
        for (int row = 1; row < g->Rows(); ++row)
            check(g, "row label", g->TextMatrix(row, 0));
    }
    return found;
}

// One string with a line for each find, so a failed comparison prints them all; an empty list
// gives "".
std::string Listed(const QStringList& texts) {
    return texts.join(QLatin1Char('\n')).toStdString();
}

TEST(ChineseTexts, FindsWhatIsLeftUntranslatedAndKeepsTheMakersName) {
    QWidget root;
    root.setObjectName(QStringLiteral("Root"));
    auto* kept = new QLabel(QStringLiteral("泽  拓  仪  器  有  限  公  司"), &root);
    // Units outside the CJK ranges, which must not be reported.
    auto* unit = new QLabel(QStringLiteral("με ℃ MPa"), &root);
    auto* left = new QGroupBox(QStringLiteral("采样方式"), &root);
    left->setObjectName(QStringLiteral("Left"));
    // A single full-width colon after Latin text is enough for a report.
    auto* colon = new QLabel(QStringLiteral("Points\uff1a"), &root);
    colon->setObjectName(QStringLiteral("Colon"));
    (void)kept;
    (void)unit;
    QStringList found = ChineseTexts(root);
    // Sorted so that the expectation does not depend on the order in which the widget kinds are
    // visited.
    found.sort();
    EXPECT_EQ(Listed(found), Listed({QStringLiteral("Colon label: Points\uff1a"),
                                     QStringLiteral("Left group: 采样方式")}));
}

TEST_F(EnglishWindow, NoWidgetOfTheWindowShowsChinese) {
    ASSERT_TRUE(english.Complete());
    Start();
    EXPECT_EQ(Listed(ChineseTexts(*window)), "");

    // A file opened: the sample caption, and the grid and its caption in each display mode.
    window->OpenFileFromOutside(MakeTestFile("a.TST", {0, 1}, 2));
    ASSERT_EQ(ctx.AppState, AppStateCode::Browsing);
    for (int mode = 0; mode < 4; ++mode) {
        QAction* item = window->MenuItem(QStringLiteral("ShowContents(%1)").arg(mode));
        // Triggering a disabled item would change nothing, and the check below would pass on the
        // previous mode's grid.
        ASSERT_TRUE(item->isEnabled()) << mode;
        item->trigger();
        EXPECT_EQ(Listed(ChineseTexts(*window)), "") << "display mode " << mode;
    }
}

TEST_F(EnglishWindow, NoWidgetOfTheParameterDialogsShowsChinese) {
    ASSERT_TRUE(english.Complete());
    Start();
    window->OpenFileFromOutside(MakeTestFile("a.TST", {0, 1}, 1));
    RecordingPanel answers;
    for (int tab = 1; tab <= 3; ++tab) {
        // The colour chooser answers like a cancelled one, so no real colour dialog can open and
        // hold up the test.
        FrmchSet dialog(ctx, *settings, answers, tab,
                        [](const QColor&, QWidget*) { return std::optional<QColor>(); });
        dialog.show();
        EXPECT_EQ(Listed(ChineseTexts(dialog)), "") << "tab " << tab;
    }
    YbhForm rosettes(ctx, answers);
    rosettes.show();
    EXPECT_EQ(Listed(ChineseTexts(rosettes)), "");
}

using LanguageMenu = MainWindowTest;

TEST_F(LanguageMenu, TheChoiceIsKeptForTheNextStart) {
    // Stored before Start(), since the check marks are expected to show the setting at start-up.
    settings->SetLanguage(QStringLiteral("en"));
    Start();
    EXPECT_TRUE(window->MenuItem("Language(2)")->isChecked());
    EXPECT_FALSE(window->MenuItem("Language(0)")->isChecked());
    EXPECT_EQ(window->MenuItem("Language(1)")->text(), QStringLiteral("中文"));
    // Items 0, 1 and 2 are System, Chinese and English. Choosing one moves the check mark and
    // stores the value at once.
    window->MenuItem("Language(1)")->trigger();
    EXPECT_EQ(settings->Language(), QStringLiteral("zh_CN"));
    EXPECT_TRUE(window->MenuItem("Language(1)")->isChecked());
    EXPECT_FALSE(window->MenuItem("Language(2)")->isChecked());
    EXPECT_EQ(window->StatusText(), QStringLiteral("更改的语言在下次启动程序时生效"));
    EXPECT_EQ(window->MenuItem("Language(1)")->statusTip(), window->StatusText());
    window->MenuItem("Language(0)")->trigger();
    // Following the system is stored as an empty value, not as a language code.
    EXPECT_TRUE(settings->Language().isEmpty());
    // The window itself keeps its language until then.
    EXPECT_EQ(window->MenuItem("OpenFile")->text(), QStringLiteral("打开文件(&O)..."));
}

}  // namespace
}  // namespace zt::test
