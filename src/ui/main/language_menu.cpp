// The language item of the 选项 menu: the choice is kept in the settings store and takes
// effect at the next start, when main() installs the translations.

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include "language.h"
#include "main_window.h"
#include "model/settings_store.h"

namespace zt {

QMenu* MainWindow::BuildLanguageMenu(QMenu* parent) {
    auto* m = new QMenu(tr("语言(&L)"), parent);
    m->setObjectName(QStringLiteral("LanguageMenu"));
    const QString takesEffect = tr("更改的语言在下次启动程序时生效");
    m->menuAction()->setStatusTip(takesEffect);
    // Each language is named in itself, so that an operator who cannot read the present
    // one still finds their own.
    const struct {
        UiLanguage language;
        QString caption;
    } items[] = {
        {UiLanguage::System, tr("跟随系统")},
        {UiLanguage::Chinese, QStringLiteral("中文")},
        {UiLanguage::English, QStringLiteral("English")},
    };
    auto* group = new QActionGroup(m);
    const UiLanguage chosen = LanguageOfSetting(settings_.Language());
    for (size_t i = 0; i < std::size(items); ++i) {
        const UiLanguage language = items[i].language;
        QAction* a =
            AddItem(m, QStringLiteral("Language(%1)").arg(i), items[i].caption, {}, nullptr);
        a->setCheckable(true);
        a->setChecked(language == chosen);
        a->setStatusTip(takesEffect);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, language, takesEffect] {
            settings_.SetLanguage(SettingOfLanguage(language));
            SetStatusText(takesEffect);
        });
    }
    return m;
}

}  // namespace zt
