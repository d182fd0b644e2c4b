#pragma once
// The per-user folder that stands in for "beside the program": the configuration file,
// the default test file and the Temp folder of backup copies live there.

#include <QString>

namespace zt {

inline constexpr char kConfigFileName[] = "4610.ztc";
inline constexpr char kDefaultTestFileName[] = "Temp.tst";
inline constexpr char kBackupFolderName[] = "Temp";

// ~/.local/share/zt4610 (the generic data location of the desktop + "/zt4610").
[[nodiscard]] QString DefaultDataFolder();
// Creates the folder and its parents when missing; true when it exists afterwards.
[[nodiscard]] bool EnsureFolder(const QString& folder);
// A file or folder name inside a data folder.
[[nodiscard]] QString InDataFolder(const QString& dataFolder, const QString& name);
// The folder of backup copies of overwritten test files, created on demand; empty when
// it cannot be created.
[[nodiscard]] QString BackupFolder(const QString& dataFolder);

}  // namespace zt
