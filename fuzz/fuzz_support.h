#pragma once
// What the fuzz targets share: a scratch folder for inputs that the code under test takes
// only as files, and a check that ends the run with a readable reason, so that libFuzzer
// keeps the input that broke a rule as it keeps one that crashed.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "model/box_params.h"

namespace zt::fuzz {

// A folder of this process for scratch files, on a memory file system when there is one:
// the writers flush to disk, and a disk would make every execution wait for that.
[[nodiscard]] QString ScratchFolder();
[[nodiscard]] QString ScratchPath(const char* name);

// Replaces the file with bytes; a failure ends the run (the input would prove nothing).
void WriteScratch(const QString& path, const QByteArray& bytes);
[[nodiscard]] QByteArray ReadWhole(const QString& path);

[[nodiscard]] inline QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
// The input as the scratch file of that name; its path.
[[nodiscard]] QString InputFile(const char* name, const QByteArray& input);
// The input as a file that lives in memory only (one file of the run, refilled on each
// call), for the readers, which take a path: a file of the scratch folder when that is on
// /dev/shm, a memfd ("/proc/self/fd/N") otherwise. Readers only: writers that replace a
// file need InputFile.
[[nodiscard]] QString MemoryFile(const QByteArray& input);

// Two tables' records compare byte for byte in their file form, NaNs and all, in place.
[[nodiscard]] bool SameTables(const BoxRecords& a, const BoxRecords& b);
[[nodiscard]] bool SameBits(double a, double b);

[[noreturn]] void Fail(const char* what, const char* file, int line);

}  // namespace zt::fuzz

#define ZT_FUZZ_CHECK(cond) ((cond) ? (void)0 : ::zt::fuzz::Fail(#cond, __FILE__, __LINE__))
