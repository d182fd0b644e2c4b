#pragma once
// The help window: the user guide with a keyword search.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace zt {

class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Marks every place of the keyword and moves to the next one after the cursor;
    // returns how many places the guide has.
    int Search(const QString& keyword);
    [[nodiscard]] QString GuideText() const;
    [[nodiscard]] QString SelectedText() const;

  private:
    void FillTopics();
    void GoToTopic(int row);

    QTextBrowser* text_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    QLabel* found_ = nullptr;
    QListWidget* topics_ = nullptr;
};

// The user guide (Markdown) from the program's resources.
[[nodiscard]] QString UserGuideText();

}  // namespace zt
