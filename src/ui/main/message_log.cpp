/*
 * Keeps notices as rows in a dock that starts hidden: adding one appends a row and brings the dock
 * up, clearing empties the list and hides it again. The tree widget's rows are the only store, so
 * counts and texts are read back from it.
 */
#include "message_log.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "compute/date_format.h"

namespace zt {
namespace {

// A notice's text may span lines, as the message box it stands for did.
QString OneLine(QString text) {
    // simplified() folds line feeds and runs of blanks into one space and trims the ends: "a\r\n
    // b" becomes "a b".
    return text.replace(QChar('\r'), QChar(' ')).simplified();
}

}  // namespace

MessageLog::MessageLog(QWidget* parent) : QDockWidget(tr("消息"), parent) {
    setObjectName(QStringLiteral("MessageLog"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    list_ = new QTreeWidget(body);
    list_->setObjectName(QStringLiteral("MessageList"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("时间"), tr("机箱"), tr("内容")});
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    layout->addWidget(list_);
    auto* clear = new QPushButton(tr("清除(&L)"), body);
    clear->setObjectName(QStringLiteral("CmdClearMessages"));
    connect(clear, &QPushButton::clicked, this, &MessageLog::Clear);
    layout->addWidget(clear, 0, Qt::AlignRight);
    setWidget(body);
    hide();
}

void MessageLog::Add(const Notice& notice) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, FormatDate(notice.time, DatePattern::Dashed));
    // A box number of 0 or less leaves the column empty.
    item->setText(1, notice.box > 0 ? QString::number(notice.box) : QString());
    item->setText(2, OneLine(notice.text));
    list_->scrollToItem(item);
    // Closing the dock only hides it and keeps its rows, so a new notice must bring it up again.
    show();
}

void MessageLog::Clear() {
    list_->clear();
    hide();
}

int MessageLog::Count() const {
    return list_->topLevelItemCount();
}

QStringList MessageLog::Entry(int i) const {
    const QTreeWidgetItem* item = list_->topLevelItem(i);
    // topLevelItem() gives null for an index outside the list.
    if (!item) return {};
    return {item->text(0), item->text(1), item->text(2)};
}

}  // namespace zt
