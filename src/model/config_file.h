#pragma once
// The configuration file "4610.ztc": the whole box table and the values the program
// resumes with (port, grid layout, last balance, box mask, test file name).

#include <QString>

#include "app_context.h"

namespace zt {

inline constexpr qint64 kConfigEndOffset = 50312;   // "END"
inline constexpr qint64 kConfigNameOffset = 50323;  // the test file name's bytes
inline constexpr int kConfigNameMaxBytes = 100;     // the reader looks at no more

// What LoadConfig found. Everything but Loaded means the box table got its defaults and
// TestFileName became Temp.tst in the data folder; the program shows no message for any.
enum class ConfigStatus {
    Loaded,
    Missing,      // no file, or an empty one
    WrongMarker,  // nothing after the marker was used
    Truncated,    // shorter than its fixed part: nothing after the marker was used
    NoEndText,    // "END" missing: the values before it stay, as with BadParams
    BadParams,    // the table fails CheckParams: the time, mask, port and grid mode stay
};

// The configuration file's path: DataFolder + "/4610.ztc".
[[nodiscard]] QString ConfigFilePath(const AppContext& ctx);

// Fills BoxTable, BalanceTime, BoxMask, ComPortNo, GridMode and TestFileName from the
// file at path, or from the defaults. The result only says why; callers may ignore it.
ConfigStatus LoadConfig(AppContext& ctx, const QString& path);
ConfigStatus LoadConfig(AppContext& ctx);  // at ConfigFilePath(ctx)

// Writes the file through a temporary file that replaces the old one only when every
// byte is on disk, so a failed write leaves the old file whole. False when it failed;
// the program shows no message for it.
bool SaveConfig(const AppContext& ctx, const QString& path);
bool SaveConfig(const AppContext& ctx);  // at ConfigFilePath(ctx)

}  // namespace zt
