#pragma once
// The configuration file "4610.ztc": the whole box table and the values the program
// resumes with (port, grid layout, last balance, box mask, test file name).

#include <QByteArray>
#include <QString>

#include "app_context.h"
#include "file_kind.h"

namespace zt {

inline constexpr qint64 kConfigTableOffset = 40;    // the sixteen box records
inline constexpr qint64 kConfigEndOffset = 50312;   // "END"
inline constexpr qint64 kConfigNameOffset = 50323;  // the test file name's bytes
inline constexpr int kConfigNameMaxBytes = 100;     // the reader looks at no more
static_assert(kConfigTableOffset + qint64{kBoxCount} * kBoxRecordSize == kConfigEndOffset);

// What LoadConfig found. Everything but Loaded means the box table got its defaults and
// TestFileName became Temp.tst in the data folder; the program shows no message for any.
enum class ConfigStatus {
    Loaded,
    Missing,      // no file, or an empty one
    WrongMarker,  // nothing after the marker was used
    Truncated,    // shorter than its fixed part: nothing after the marker was used
    NoEndText,    // "END" missing: the values before it stay, as with BadParams
    BadParams,    // the table fails CheckParams: the time, mask, port and grid mode stay
    NotReadable,  // not a regular file, or it cannot be opened: ConfigFileFacts says why
};

// What the file held beyond what the program takes from it, for the check and for the
// message of a file that could not be read.
struct ConfigFileFacts {
    FileFault fault;          // set with NotReadable
    bool fieldsRead = false;  // the two values below are the file's
    uint32_t storedMask = 0;  // as stored; LoadConfig keeps only the bits of boxes 1..16
    int16_t nameLength = 0;   // L as stored; this program writes 0..100
};

// The configuration file's path: DataFolder + "/4610.ztc".
[[nodiscard]] QString ConfigFilePath(const AppContext& ctx);

// Fills BoxTable, BalanceTime, BoxMask, ComPortNo, GridMode and TestFileName from the
// file at path, or from the defaults. The result only says why; callers may ignore it.
ConfigStatus LoadConfig(AppContext& ctx, const QString& path, ConfigFileFacts* facts = nullptr);
ConfigStatus LoadConfig(AppContext& ctx);  // at ConfigFilePath(ctx)
// LoadConfig on the file's bytes (at most kConfigNameOffset + kConfigNameMaxBytes are used).
ConfigStatus ParseConfig(AppContext& ctx, const QByteArray& bytes,
                         ConfigFileFacts* facts = nullptr);

// Writes the file through a temporary file that replaces the old one only when every
// byte is on disk, so a failed write leaves the old file whole. False when it failed or
// path is not a regular file (fault says why); the program shows no message for it.
bool SaveConfig(const AppContext& ctx, const QString& path, FileFault* fault = nullptr);
bool SaveConfig(const AppContext& ctx);  // at ConfigFilePath(ctx)
// The bytes SaveConfig writes. TestFileName is stored as its GBK bytes with their count
// only when it comes back whole (StorablePathCheck Ok); any other name is stored empty,
// since the bytes would name another file.
[[nodiscard]] QByteArray ConfigFileBytes(const AppContext& ctx);

enum class StorablePath {
    Ok,
    NotGbk,   // characters GBK has not got (an emoji, ...)
    TooLong,  // more than kConfigNameMaxBytes GBK bytes: it would come back cut
};
// Whether a test file path survives the configuration file; asked when a path is chosen.
[[nodiscard]] StorablePath CheckStorablePath(const QString& path);
// The operator's message for a path that cannot be stored; empty for Ok.
[[nodiscard]] QString StorablePathText(const QString& path, StorablePath check);

}  // namespace zt
