#include "journal.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdlib>

#include "model/app_context.h"

namespace zt {
namespace {

// A limit must leave room for the newer half and the line that comes after it.
constexpr qint64 kSmallestLimitBytes = 4096;

QString OneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" / "));
    text.replace(QLatin1Char('\r'), QLatin1String(" / "));
    text.replace(QLatin1Char('\n'), QLatin1String(" / "));
    return text;
}

QString IsoTime(const QDateTime& t) {
    // With the offset, so that lines written before and after a change to summer time
    // still sort and subtract correctly.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

}  // namespace

Journal::Journal(QString path, qint64 limitBytes, NowSource now)
    : path_(std::move(path)),
      limit_(std::max(limitBytes, kSmallestLimitBytes)),
      now_(std::move(now)) {}

bool Journal::OpenForAppend() {
    if (file_.isOpen()) return true;
    if (failed_) return false;
    file_.setFileName(path_);
    // Unbuffered: every line is in the file (the system's cache) once Write returns.
    failed_ = !file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    size_ = failed_ ? 0 : file_.size();
    return !failed_;
}

void Journal::Write(const QString& event, const QString& details) {
    if (!OpenForAppend()) return;
    const QDateTime t = now_ ? now_() : QDateTime::currentDateTime();
    QString text = IsoTime(t) + QLatin1Char(' ') + event;
    if (!details.isEmpty()) text += QLatin1Char(' ') + OneLine(details);
    const QByteArray line = text.toUtf8() + '\n';
    if (size_ + line.size() > limit_) DropOlderHalf();
    if (!file_.isOpen() || file_.write(line) != line.size()) {
        failed_ = true;
        file_.close();
        return;
    }
    size_ += line.size();
}

void Journal::DropOlderHalf() {
    file_.close();
    QFile old(path_);
    QByteArray kept;
    if (old.open(QIODevice::ReadOnly)) {
        // Only the newer half is read; the older one is what goes.
        const qint64 half = std::min(old.size(), limit_ / 2);
        old.seek(old.size() - half);
        kept = old.read(half);
        const qsizetype start = kept.indexOf('\n');
        kept = start < 0 ? QByteArray() : kept.mid(start + 1);
    }
    // Renamed over the old file: a crash here leaves the whole old journal, not half of it.
    QSaveFile rewrite(path_);
    if (rewrite.open(QIODevice::WriteOnly) && rewrite.write(kept) == kept.size())
        (void)rewrite.commit();
    (void)OpenForAppend();
}

QString JournalPathFor(const QString& testFile) {
    const QFileInfo info(testFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".log"));
}

QStringList ReadJournal(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
}

JournalLine SplitJournalLine(const QString& line) {
    const qsizetype afterTime = line.indexOf(QLatin1Char(' '));
    const qsizetype afterEvent = line.indexOf(QLatin1Char(' '), afterTime + 1);
    JournalLine l;
    l.time = QDateTime::fromString(line.left(afterTime), Qt::ISODateWithMs);
    l.event = line.mid(afterTime + 1, afterEvent < 0 ? -1 : afterEvent - afterTime - 1);
    if (afterEvent >= 0) l.details = line.mid(afterEvent + 1);
    return l;
}

QString JournalValue(const QString& details, const QString& key) {
    const QString prefix = key + QLatin1Char('=');
    for (const QString& part : details.split(QLatin1Char(' ')))
        if (part.startsWith(prefix)) return part.mid(prefix.size());
    return {};
}

}  // namespace zt
