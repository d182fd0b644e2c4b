#pragma once
// The journal of a test: NAME.log beside NAME.TST, one UTF-8 line per event, so that what
// happened on the line during a weekend run is still known when the message boxes are
// long gone. It is no part of the test file and no old program ever reads it.
//
// A line is "TIME EVENT DETAILS": TIME in ISO 8601 with milliseconds and the UTC offset,
// EVENT one word (begin, end, port, reply, retry, reject, failure, measure, stored,
// found, message, notice), DETAILS key=value pairs or the text shown. Every line goes to
// the file as it is written (no buffer of ours holds it back), so a crash loses nothing
// that was journalled. The file never grows past its limit: when a line would take it
// over, the older half is dropped first.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/settings_store.h"  // kDefaultJournalLimitBytes

namespace zt {

class Journal {
  public:
    using NowSource = std::function<QDateTime()>;

    // now stamps each line (the wall clock when empty). A limit below a few lines is
    // raised to one that holds them.
    explicit Journal(QString path, qint64 limitBytes = kDefaultJournalLimitBytes,
                     NowSource now = {});
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Appends one line; line breaks inside details become " / ". A journal that cannot be
    // written is given up quietly: it must never stop a measurement.
    void Write(const QString& event, const QString& details = {});

    [[nodiscard]] const QString& Path() const { return path_; }

  private:
    [[nodiscard]] bool OpenForAppend();
    // Keeps the newer half of the file, from a line start on.
    void DropOlderHalf();

    QString path_;
    qint64 limit_;
    NowSource now_;
    QFile file_;
    qint64 size_ = 0;
    bool failed_ = false;
};

// NAME.log in the folder of the test file NAME.TST (any suffix, or none).
[[nodiscard]] QString JournalPathFor(const QString& testFile);
// The lines of a journal, oldest first; empty when it cannot be read.
[[nodiscard]] QStringList ReadJournal(const QString& path);
// A line's parts: its event and details, without the time.
struct JournalLine {
    QDateTime time;
    QString event;
    QString details;
};
[[nodiscard]] JournalLine SplitJournalLine(const QString& line);
// The value of key=value among a line's details; empty when it has none.
[[nodiscard]] QString JournalValue(const QString& details, const QString& key);

}  // namespace zt
