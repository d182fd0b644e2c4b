#pragma once
// The header of a test data file, parsed apart from the state so that the reader, the
// delete and the command-line check judge a file by the same rules.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>

#include "file_kind.h"
#include "owned_state.h"

namespace zt {

inline constexpr qint64 kSampleCountOffset = 67;
inline constexpr qint64 kFixedHeaderSize = 75;  // up to and with the box mask
inline constexpr qint64 kEndMarkSize = 4;
inline constexpr uint32_t kTestEndMark = 0x5A5B5C5D;

// The first problem found, in file order.
enum class HeaderCheck {
    Ok,
    NoData,          // missing or empty file
    CannotOpen,      // not a regular file, or the open failed: TestHeader::fault says why
    WrongMarker,     // not "88888888" at offset 20 (or the file ends before it)
    ShortFixedPart,  // the file ends before the box mask
    BadBoxCount,     // N outside 0..16, or not the number of boxes in the mask
    NegativeCount,   // the sample count is below 0
    ShortHeader,     // the file ends inside the box records or the end mark
    WrongEndMark,    // not 0x5A5B5C5D after the records
    MissingSamples,  // the file ends before the last counted sample
};

struct TestHeader {
    NoteText HeaderText{};
    int16_t HeaderWord = 0;
    double BalanceTime = 0;
    int16_t SampleCount = 0;
    int16_t BoxCount = 0;
    uint32_t BoxMask = 0;
    qint64 FileSize = 0;
    // How far the parse got with values that are sane to keep.
    bool FixedPartRead = false;
    // The records of the boxes in BoxMask and the end mark lie wholly in the file. The
    // parse reads only the end mark of them: a reader that adopts the records reads them
    // itself, straight into its own table, so that a judgement copies no 50 kB of them.
    bool RecordsInFile = false;
    FileFault fault;  // with CannotOpen
};

// Opens path for the parse: NoData when there is no such file, CannotOpen when it is no
// regular file or the open failed (header.fault says why), Ok with file open.
[[nodiscard]] HeaderCheck OpenTestFile(QFile& file, const QString& path, TestHeader& header);
[[nodiscard]] HeaderCheck ParseTestHeader(const QString& path, TestHeader& header);
// The same on an open file or a buffer positioned anywhere (the fuzzers read from memory).
[[nodiscard]] HeaderCheck ParseTestHeader(QIODevice& file, TestHeader& header);

// The header bytes for the in-memory test with the given sample count: the records of
// the boxes whose Status is 1, the reserved fields of doc. Nothing when WorkingBoxCount
// or BoxMask disagree with those boxes, because such a header could not be read back.
[[nodiscard]] std::optional<QByteArray> BuildTestHeader(const BoxSetup& boxes,
                                                        const TestDocument& doc,
                                                        int16_t sampleCount);

}  // namespace zt
