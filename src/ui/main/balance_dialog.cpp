/*
 * Asks for two yes/no options and hands them back as one value, or as nothing when the operator
 * cancels. The constructor builds the widgets, Ask runs the dialog, and Choice reads the check
 * boxes while the dialog still exists.
 */
#include "balance_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zt {

BalanceDialog::BalanceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FrmBalance"));
    setWindowTitle(tr("平衡选择窗"));
    Check1_ = new QCheckBox(tr("仅平衡选中号机"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check2_ = new QCheckBox(tr("显示平衡结果"), this);
    Check2_->setObjectName(QStringLiteral("Check2"));
    auto* ok = new QPushButton(tr("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("CmdBalance"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Check1_);
    lay->addWidget(Check2_);
    lay->addLayout(buttons);
    // The size hint is taken only now because it comes from the filled layout; the centring below
    // needs the final size too.
    setFixedSize(sizeHint());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

BalanceOptions BalanceDialog::Choice() const {
    // The order must match the fields of BalanceOptions: a swap of two bools would still compile.
    return {Check1_->isChecked(), Check2_->isChecked()};
}

std::optional<BalanceOptions> BalanceDialog::Ask(QWidget* parent) {
    BalanceDialog dlg(parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.Choice();
}

}  // namespace zt
