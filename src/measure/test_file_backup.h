#pragma once
// Emptying a test file for a new test: the question before samples are overwritten, the
// numbered backup copy in the Temp folder, and the removal of the old file.

#include <QDateTime>
#include <QString>

namespace zt {

struct BoxSession;

inline constexpr int kBackupNames = 4096;  // extensions 000 .. FFF

// The file name of path (after its last '/' or '\') without its extension; a name
// without a dot keeps all its letters.
[[nodiscard]] QString BackupStem(const QString& path);
// Candidate k (0..4095) in folder: stem + "." + k as three upper-case hex digits.
[[nodiscard]] QString BackupCandidate(const QString& folder, const QString& stem, int k);

struct BackupResult {
    bool ok = false;
    QString target;  // the copy made, or the one that could not be made
};

// Copies the test file at path into the Temp folder of dataFolder under the first free
// numbered name. With all 4096 names taken it replaces the oldest copy dated before the
// day of now (the lowest number among equals), or number 000 when none is that old.
[[nodiscard]] BackupResult BackupTestFile(const QString& dataFolder, const QString& path,
                                          const QDateTime& now);

enum class TestFileReset {
    Ready,         // no file there any more (or none was chosen): a header may be written
    Kept,          // the operator kept the file with its samples; nothing changed
    BackupFailed,  // the samples could not be copied away; the file is untouched
    DeleteFailed,  // the file could not be removed; it is untouched (a backup may exist)
    Refused,       // not a regular file, or one that cannot be read: never replaced
    Held,          // another program records into it
};

// The test file step of a balance: the file at path is taken for this program's writing,
// then cleared. A file that is not this program's, is damaged or holds samples is
// overwritten only when the operator says so and after a backup; an empty one, or a test
// file with a header only, goes without a question; a folder, FIFO or device is never
// touched. Every outcome but Ready has been told to the operator.
[[nodiscard]] TestFileReset ClearTestFile(BoxSession& s, const QString& path);

}  // namespace zt
