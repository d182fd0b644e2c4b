#include "leftover_parts.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace zt {
namespace {

// Whether a process of that id still runs (or runs under another user, which still
// counts as running).
bool ProcessRuns(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

QString PartialWorkbookTemplate(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".XXXXXX");
}

void RemoveLeftoverParts(const QString& folder) {
    static const QRegularExpression partial(
        QStringLiteral("^\\..+\\.xlsx\\.(\\d+)\\.[A-Za-z0-9]{6}$"));
    // The names are sifted here rather than by a name filter, which the listing would
    // make into a pattern of its own at every export.
    QDirIterator hidden(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (hidden.hasNext()) {
        const QString path = hidden.next();
        const QString name = hidden.fileName();
        if (!name.startsWith(u'.') || !name.contains(QLatin1StringView(".xlsx."))) continue;
        const QRegularExpressionMatch m = partial.match(name);
        if (m.hasMatch() && !ProcessRuns(m.captured(1).toLongLong())) (void)QFile::remove(path);
    }
}

}  // namespace zt
