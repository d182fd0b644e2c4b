// The languages: Qt's Chinese for the standard buttons and dialogs, the program's English
// from its own translation, the choice by locale and by the 选项 menu.

#include "ui/main/language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QPushButton>

#include "main_fixture.h"
#include "ui/main/wait_box.h"

namespace zt::test {
namespace {

TEST(SpokenLanguage, TheChoiceWinsAndOtherwiseTheLocaleDecides) {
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
    for (UiLanguage l : {UiLanguage::System, UiLanguage::Chinese, UiLanguage::English})
        EXPECT_EQ(LanguageOfSetting(SettingOfLanguage(l)), l);
    EXPECT_EQ(LanguageOfSetting(QStringLiteral("fr")), UiLanguage::System);
}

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
        const Translations installed(c.language);
        EXPECT_TRUE(installed.Complete());
        // Qt's own English carries accelerators on some platforms; compare without them.
        EXPECT_EQ(ButtonText(QDialogButtonBox::Ok).remove(u'&'), QString(c.ok).remove(u'&'));
        EXPECT_EQ(ButtonText(QDialogButtonBox::Cancel).remove(u'&'),
                  QString(c.cancel).remove(u'&'));
        EXPECT_EQ(ButtonText(QDialogButtonBox::Yes).remove(u'&'), QString(c.yes).remove(u'&'));
    }
    // Gone with the object: the next start's choice is not mixed with this one.
    EXPECT_EQ(ButtonText(QDialogButtonBox::Ok).remove(u'&'), QStringLiteral("OK"));
}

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
    EXPECT_TRUE(window->StatusText().startsWith(
        QStringLiteral("No box found: nothing answered on COM1 (/dev/ttyS0)")))
        << window->StatusText().toStdString();

    // A text of the core's operations: the box check of 继续测试 finds box 1 gone.
    const QString path = MakeTestFile("a.TST", {0}, 1);
    window->OpenFileFromOutside(path);
    ASSERT_EQ(ctx.AppState, AppStateCode::Browsing);
    window->ContinueTestCommand();
    ASSERT_FALSE(panel->messages.empty());
    EXPECT_EQ(panel->LastText(), QStringLiteral("1: box lost. Check its power!"));
    EXPECT_EQ(panel->messages.back().title, QStringLiteral("Warning"));
}

using LanguageMenu = MainWindowTest;

TEST_F(LanguageMenu, TheChoiceIsKeptForTheNextStart) {
    settings->SetLanguage(QStringLiteral("en"));
    Start();
    EXPECT_TRUE(window->MenuItem("Language(2)")->isChecked());
    EXPECT_FALSE(window->MenuItem("Language(0)")->isChecked());
    EXPECT_EQ(window->MenuItem("Language(1)")->text(), QStringLiteral("中文"));
    window->MenuItem("Language(1)")->trigger();
    EXPECT_EQ(settings->Language(), QStringLiteral("zh_CN"));
    EXPECT_TRUE(window->MenuItem("Language(1)")->isChecked());
    EXPECT_FALSE(window->MenuItem("Language(2)")->isChecked());
    EXPECT_EQ(window->StatusText(), QStringLiteral("更改的语言在下次启动程序时生效"));
    EXPECT_EQ(window->MenuItem("Language(1)")->statusTip(), window->StatusText());
    window->MenuItem("Language(0)")->trigger();
    EXPECT_TRUE(settings->Language().isEmpty());
    // The window itself keeps its language until then.
    EXPECT_EQ(window->MenuItem("OpenFile")->text(), QStringLiteral("打开文件(&O)..."));
}

}  // namespace
}  // namespace zt::test
