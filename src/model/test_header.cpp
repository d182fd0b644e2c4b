/*
 * Judges the header of a test data file and builds the same bytes from memory. A path goes through
 * OpenTestFile to the device overload of ParseTestHeader, which checks from the front of the file
 * to the back and returns at the first problem, leaving what it has stored so far in TestHeader.
 * BuildTestHeader writes the fields in the order ReadFixedPart reads them, so a change to one
 * needs the same change to the other.
 */
#include "test_header.h"

#include <array>
#include <bit>

#include "byte_io.h"
#include "file_io.h"
#include "file_marks.h"
#include "test_file.h"

namespace zt {
namespace {

constexpr qint64 kMarkerOffset = kFileMagicSize;

// The size is tested first because sliced() requires a range inside the view.
bool MarkerMatches(QByteArrayView fixed) {
    return fixed.size() >= kMarkerOffset + kFileMarkerSize &&
           fixed.sliced(kMarkerOffset, kFileMarkerSize) == QByteArrayView(kFileMarker);
}

// The fixed part after the marker; false when its values cannot describe a file.
HeaderCheck ReadFixedPart(QByteArrayView fixed, TestHeader& h) {
    ByteReader in(fixed.data(), fixed.size());
    in.Skip(kFileMagicSize + kFileMarkerSize);
    NoteText text;
    in.Bytes(text.bytes.data(), kNoteWidth);
    const int16_t word = in.I16();
    const double balanceTime = in.F64();
    in.Skip(8);  // reserved, dropped
    const int16_t count = in.I16();
    const int16_t boxes = in.I16();
    const uint32_t mask = in.U32();
    // The count and the mask must agree: mask 0b101 goes with count 2, and count 3 beside it is
    // refused.
    if (boxes < 0 || boxes > kBoxCount || (mask & ~kBoxMaskBits) != 0 ||
        std::popcount(mask) != boxes)
        return HeaderCheck::BadBoxCount;
    if (count < 0) return HeaderCheck::NegativeCount;
    // Stored only after the checks, so a refused fixed part leaves these fields of h as they were.
    h.HeaderText = text;
    h.HeaderWord = word;
    h.BalanceTime = balanceTime;
    h.SampleCount = count;
    h.BoxCount = boxes;
    h.BoxMask = mask;
    h.FixedPartRead = true;
    return HeaderCheck::Ok;
}

}  // namespace

HeaderCheck OpenTestFile(QFile& file, const QString& path, TestHeader& h) {
    if (OpenRegularFile(file, path, kReadFlags, &h.fault)) return HeaderCheck::Ok;
    return h.fault.kind == PathKind::Absent ? HeaderCheck::NoData : HeaderCheck::CannotOpen;
}

HeaderCheck ParseTestHeader(const QString& path, TestHeader& h) {
    QFile file;
    const HeaderCheck opened = OpenTestFile(file, path, h);
    return opened == HeaderCheck::Ok ? ParseTestHeader(file, h) : opened;
}

HeaderCheck ParseTestHeader(QIODevice& file, TestHeader& h) {
    h.FileSize = file.size();
    if (h.FileSize == 0) return HeaderCheck::NoData;

    std::array<char, kFixedHeaderSize> fixedRoom;
    const QByteArrayView fixed(fixedRoom.data(), ReadAt(file, 0, fixedRoom));
    if (!MarkerMatches(fixed)) return HeaderCheck::WrongMarker;
    if (fixed.size() < kFixedHeaderSize) return HeaderCheck::ShortFixedPart;
    if (const HeaderCheck c = ReadFixedPart(fixed, h); c != HeaderCheck::Ok) return c;

    const qint64 headerSize = TestHeaderSize(h.BoxCount);
    if (h.FileSize < headerSize) return HeaderCheck::ShortHeader;
    std::array<char, kEndMarkSize> mark;
    if (ReadAt(file, headerSize - kEndMarkSize, mark) != kEndMarkSize)
        return HeaderCheck::ShortHeader;
    // Set before the mark is compared, so WrongEndMark and MissingSamples also come back with this
    // true.
    h.RecordsInFile = true;
    if (ByteReader(mark.data(), kEndMarkSize).U32() != kTestEndMark)
        return HeaderCheck::WrongEndMark;
    // The counted data ends where the record after it would start: 3 samples need the offset of
    // record 4. A longer file passes.
    if (h.FileSize < SampleRecordOffset(h.BoxCount, h.SampleCount + 1))
        return HeaderCheck::MissingSamples;
    return HeaderCheck::Ok;
}

std::optional<QByteArray> BuildTestHeader(const BoxSetup& boxes, const TestDocument& doc,
                                          int16_t sampleCount) {
    uint32_t working = 0;
    for (int i = 0; i < kBoxCount; ++i) {
        if (boxes.BoxTable[static_cast<size_t>(i)].Status == 1) working |= 1u << i;
    }
    // With Status 1 at indexes 0 and 2, working is 0b101, so the count must be 2 and the mask 5.
    if (std::popcount(working) != boxes.WorkingBoxCount || working != boxes.BoxMask) return {};

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(TestHeaderSize(boxes.WorkingBoxCount)));
    ByteWriter out(bytes);
    out.Bytes(kFileMagic, kFileMagicSize);
    out.Bytes(kFileMarker, kFileMarkerSize);
    out.Bytes(doc.HeaderText.bytes.data(), kNoteWidth);
    out.I16(doc.HeaderWord);
    out.F64(boxes.BalanceTime);
    out.Zeros(8);
    out.I16(sampleCount);
    out.I16(boxes.WorkingBoxCount);
    out.U32(boxes.BoxMask);
    // Records go out in ascending bit order, with no gap for the boxes left out.
    for (int i = 0; i < kBoxCount; ++i) {
        if ((working >> i) & 1u) WriteBoxRecord(out, boxes.BoxTable[static_cast<size_t>(i)]);
    }
    out.U32(kTestEndMark);
    return bytes;
}

}  // namespace zt
