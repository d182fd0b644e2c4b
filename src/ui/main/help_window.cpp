/*
 * Shows the guide from the program's resources as rendered Markdown, with a list of its headings
 * beside it and a keyword search above. The text browser's document is the shared state: the topic
 * list stores positions in it, the search marks places in it, and its text cursor remembers where
 * the last search or topic jump ended.
 */
#include "help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace zt {

// If the resource cannot be opened the text is empty, and the window then opens with a blank guide
// and no topics.
QString UserGuideText() {
    QFile f(QStringLiteral(":/zt4610/guide/user_guide.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("ZT4610静态应变测量系统 - 使用帮助"));
    keyword_ = new QLineEdit(this);
    keyword_->setObjectName(QStringLiteral("HelpKeyword"));
    keyword_->setPlaceholderText(tr("输入关键字"));
    auto* find = new QPushButton(tr("查找(&S)"), this);
    found_ = new QLabel(this);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("HelpText"));
    text_->setOpenExternalLinks(false);
    // The guide's pictures are named relative to the guide itself.
    text_->setSearchPaths({QStringLiteral(":/zt4610/guide")});
    text_->setMarkdown(UserGuideText());
    topics_ = new QListWidget(this);
    topics_->setObjectName(QStringLiteral("HelpTopics"));
    // Reads the headings out of the rendered document, so the guide has to be set before this
    // call.
    FillTopics();

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("关键字："), this));
    top->addWidget(keyword_, 1);
    top->addWidget(find);
    top->addWidget(found_);
    auto* split = new QSplitter(this);
    split->addWidget(topics_);
    split->addWidget(text_);
    split->setStretchFactor(1, 3);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(split, 1);
    // The count is dropped here because Search already writes it to the label.
    connect(find, &QPushButton::clicked, this, [this] { (void)Search(keyword_->text()); });
    connect(keyword_, &QLineEdit::returnPressed, this, [this] { (void)Search(keyword_->text()); });
    connect(topics_, &QListWidget::currentRowChanged, this, &HelpWindow::GoToTopic);
    resize(900, 640);
}

void HelpWindow::FillTopics() {
    const QTextDocument* doc = text_->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        // Ordinary paragraphs have heading level 0 and are skipped, as are headings deeper than 3.
        // Level 1 is not indented, level 3 gets four spaces.
        if (level < 1 || level > 3) continue;
        auto* it = new QListWidgetItem(QString(2 * (level - 1), QLatin1Char(' ')) + b.text());
        // The character position is what GoToTopic jumps to; it holds only while the document
        // stays as it was when the list was filled.
        it->setData(Qt::UserRole, b.position());
        topics_->addItem(it);
    }
}

void HelpWindow::GoToTopic(int row) {
    const QListWidgetItem* it = topics_->item(row);
    // The list reports row -1 when no row is current, and there is no item for it.
    if (!it) return;
    QTextCursor c(text_->document());
    c.setPosition(it->data(Qt::UserRole).toInt());
    text_->setTextCursor(c);
    text_->ensureCursorVisible();
}

int HelpWindow::Search(const QString& keyword) {
    const QString k = keyword.trimmed();
    QList<QTextEdit::ExtraSelection> marks;
    if (k.isEmpty()) {
        text_->setExtraSelections(marks);
        found_->clear();
        return 0;
    }
    QTextDocument* doc = text_->document();
    // Each search starts behind the previous match, so the loop ends and matches do not overlap:
    // "aa" is found twice in "aaaa". Without find flags, upper and lower case are treated alike.
    for (QTextCursor c = doc->find(k); !c.isNull(); c = doc->find(k, c)) {
        QTextEdit::ExtraSelection sel;
        sel.cursor = c;
        sel.format.setBackground(QColor(255, 230, 120));
        marks << sel;
    }
    text_->setExtraSelections(marks);
    found_->setText(marks.isEmpty() ? tr("未找到") : tr("共 %1 处").arg(marks.size()));
    if (marks.isEmpty()) return 0;
    // The cursor still selects the previous hit and the search goes on after it, so repeating a
    // keyword steps through the places. After the last one it wraps to the first mark, which
    // exists because an empty list has already returned.
    QTextCursor next = doc->find(k, text_->textCursor());
    if (next.isNull()) next = marks.first().cursor;
    text_->setTextCursor(next);
    text_->ensureCursorVisible();
    return static_cast<int>(marks.size());
}

QString HelpWindow::GuideText() const {
    return text_->toPlainText();
}
QString HelpWindow::SelectedText() const {
    return text_->textCursor().selectedText();
}

}  // namespace zt
