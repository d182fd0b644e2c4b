/*
 * Leads from the stored setting to the installed translators: the setting text becomes a choice,
 * SpokenLanguage resolves System against the locale, and a Translations object installs what that
 * language needs and removes it when destroyed.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zt {

UiLanguage LanguageOfSetting(const QString& value) {
    if (value == QLatin1String("zh_CN")) return UiLanguage::Chinese;
    if (value == QLatin1String("en")) return UiLanguage::English;
    return UiLanguage::System;
}

QString SettingOfLanguage(UiLanguage language) {
    switch (language) {
        case UiLanguage::Chinese:
            return QStringLiteral("zh_CN");
        case UiLanguage::English:
            return QStringLiteral("en");
        case UiLanguage::System:
            break;
    }
    // System is stored as an empty text, which LanguageOfSetting reads back as System.
    return {};
}

UiLanguage SpokenLanguage(UiLanguage choice, const QLocale& locale) {
    if (choice != UiLanguage::System) return choice;
    // A laboratory machine left on the C locale is still one of the program's own users:
    // only a locale that asks for English gets it.
    if (locale.language() == QLocale::C) return UiLanguage::Chinese;
    // The order of the list decides: French, English, Chinese gives English.
    for (const QString& name : locale.uiLanguages()) {
        if (name.startsWith(QLatin1String("zh"))) return UiLanguage::Chinese;
        if (name.startsWith(QLatin1String("en"))) return UiLanguage::English;
    }
    return UiLanguage::Chinese;
}

Translations::Translations(UiLanguage spoken) {
    if (spoken == UiLanguage::English)
        Install(QStringLiteral("zt4610_en"), QStringLiteral(":/i18n"));
    else
        Install(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

Translations::~Translations() {
    // The application keeps only plain pointers, so the translators are taken out before the
    // vector deletes them.
    for (const auto& t : translators_)
        QCoreApplication::removeTranslator(t.get());
}

void Translations::Install(const QString& name, const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    // A translator that fails is deleted on return; only installed ones reach the list the
    // destructor works through.
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get())) {
        complete_ = false;
        return;
    }
    translators_.push_back(std::move(translator));
}

}  // namespace zt
