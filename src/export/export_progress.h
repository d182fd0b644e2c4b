#pragma once
// What an export tells the operator while it runs, and how it ends. The exports know no
// widgets: the main window puts the texts in its status bar, the command-line tool on
// its terminal or nowhere.

#include <QString>
#include <functional>

namespace zt {

// Receives the texts of the first status bar panel.
using StatusSink = std::function<void(const QString&)>;

enum class ExportStatus {
    Ok,
    ReadFailed,   // a stored sample could not be read from the test file
    WriteFailed,  // the export file could not be written completely
};

// "正在处理数据,请等待......" and the share of samples done, s × 100 / count in "00".
[[nodiscard]] QString ProgressText(int done, int count);
// "处理文本结束.", shown when an export has ended well.
[[nodiscard]] QString ExportDoneText();

// Sends the progress after each sample, but only when its text changes: the operator
// sees every percentage while a large file no longer redraws the status bar 32767
// times for a hundred different texts. A walk that starts again shows nothing until it
// passes the sample shown last: the progress never goes back.
class ProgressReporter {
  public:
    ProgressReporter(const StatusSink& sink, int count) : sink_(sink), count_(count) {}
    void After(int done);
    // After(s) for each of the samples first..first+count-1 in turn, with a text made
    // only where the percentage can change (a large test's run of 64 samples makes one
    // or two).
    void AfterRun(int first, int count);

  private:
    const StatusSink& sink_;
    int count_;
    int done_ = 0;
    QString last_;
    qint64 lastHalf_ = -1;
};

}  // namespace zt
