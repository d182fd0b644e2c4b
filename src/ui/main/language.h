#pragma once
// The language of the windows: the program's own Chinese texts with Qt's Chinese
// translation for the standard dialogs and buttons, or the English translation of the
// program's texts with Qt's own English. Chosen at start, by the settings store or the
// locale.

#include <QLocale>
#include <QString>
#include <memory>
#include <vector>

class QTranslator;

namespace zt {

enum class UiLanguage { System, Chinese, English };

// The value kept in the settings store ("Print Set", key "Language") and back; anything
// unknown follows the locale.
[[nodiscard]] UiLanguage LanguageOfSetting(const QString& value);
[[nodiscard]] QString SettingOfLanguage(UiLanguage language);

// The language the windows speak: the choice, or for System the first of the locale's
// languages that the program has (a locale of neither, or the C locale, gives Chinese).
[[nodiscard]] UiLanguage SpokenLanguage(UiLanguage choice, const QLocale& locale);

// Installs the translations of a language into the application for as long as it lives.
class Translations {
  public:
    explicit Translations(UiLanguage spoken);
    ~Translations();
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // False when a translation was missing (Qt's, or the program's own).
    [[nodiscard]] bool Complete() const { return complete_; }

  private:
    void Install(const QString& name, const QString& folder);

    std::vector<std::unique_ptr<QTranslator>> translators_;
    bool complete_ = true;
};

}  // namespace zt
