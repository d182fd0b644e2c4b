/*
 * Builds the paths inside the program's per-user folder and creates folders when a caller needs
 * them.
 */
#include "data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace zt {

QString DefaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/zt4610");
}

// An empty path is refused before mkpath, which also succeeds for a folder that already exists.
bool EnsureFolder(const QString& folder) {
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString InDataFolder(const QString& dataFolder, const QString& name) {
    return QDir(dataFolder).filePath(name);
}

QString BackupFolder(const QString& dataFolder) {
    const QString folder = InDataFolder(dataFolder, QString::fromLatin1(kBackupFolderName));
    return EnsureFolder(folder) ? folder : QString();
}

}  // namespace zt
