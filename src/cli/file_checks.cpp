/*
 * Turns the results of the header, sample and configuration checks into lines a user can read,
 * with the offsets and values concerned. Most functions only word what a probe or a load has
 * already found; BlockProblems reads the sample records itself, using the box list and counts in
 * the context it is given. An empty text or list means that there is nothing to report from that
 * check. Problems are collected where several can be told apart, so one configuration file may
 * give many lines.
 */
#include "file_checks.h"

#include <array>
#include <bit>

#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/config_file.h"
#include "model/file_io.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt::cli {
namespace {

// Once records have slipped, nearly every later block can be wrong, so the lines are capped and
// the rest is given as a number.
constexpr int kMaxBlockLines = 20;

// The width counts the digits after "0x", filled with zeros: 5 at width 8 gives 0x00000005.
QString Hex(uint32_t v, int width) {
    return QStringLiteral("0x%1").arg(v, width, 16, QChar(u'0'));
}

QString MaskBeyondBoxes(uint32_t mask, int offset) {
    // The whole mask is shown, but only its bits outside kBoxMaskBits go to BoxNumbers: for
    // 0x00010003 the two low bits are dropped and bit 16 is left.
    return QStringLiteral("box mask %1 at offset %2 names boxes above 16 (%3)")
        .arg(Hex(mask, 8))
        .arg(offset)
        .arg(BoxNumbers(mask & ~kBoxMaskBits));
}

// Values the program reads past, as old programs did, but never writes.
void AppendFieldProblems(const ConfigFileFacts& facts, QStringList& lines) {
    // Without this flag the two values below did not come from the file, and judging them would
    // report problems it does not have.
    if (!facts.fieldsRead) return;
    if (facts.storedMask & ~kBoxMaskBits) lines.append(MaskBeyondBoxes(facts.storedMask, 36));
    if (facts.nameLength < 0 || facts.nameLength > kConfigNameMaxBytes)
        lines.append(QStringLiteral("test file name length %1 at offset 50321 is outside 0..%2")
                         .arg(facts.nameLength)
                         .arg(kConfigNameMaxBytes));
}

}  // namespace

QString HeaderProblem(HeaderCheck check, const FileProbe& p) {
    switch (check) {
        case HeaderCheck::Ok:
        case HeaderCheck::NoData:      // a test file is never empty
        case HeaderCheck::CannotOpen:  // judged on the device it was probed on
            return {};
        case HeaderCheck::WrongMarker:
            return QStringLiteral("no marker \"88888888\" at offset 20");
        case HeaderCheck::ShortFixedPart:
            return QStringLiteral(
                       "the file ends at byte %1, inside the 75 bytes of the fixed header")
                .arg(p.size);
        case HeaderCheck::BadBoxCount:
            // One check result covers three faults, told apart in this order: a count out of
            // range, mask bits beyond the boxes, and last a count that disagrees with the mask.
            // Count 3 with mask 0x00000003 reaches the last, since that mask has 2 bits set.
            if (p.boxCount < 0 || p.boxCount > kBoxCount)
                return QStringLiteral("box count %1 at offset 69 is outside 0..16").arg(p.boxCount);
            if (p.boxMask & ~kBoxMaskBits) return MaskBeyondBoxes(p.boxMask, 71);
            return QStringLiteral(
                       "box count %1 at offset 69 does not match box mask %2 (%3 boxes: %4)")
                .arg(p.boxCount)
                .arg(Hex(p.boxMask, 8))
                .arg(std::popcount(p.boxMask))
                .arg(BoxNumbers(p.boxMask));
        case HeaderCheck::NegativeCount:
            return QStringLiteral("sample count %1 at offset 67 is negative").arg(p.sampleCount);
        case HeaderCheck::ShortHeader:
            return QStringLiteral(
                       "the file is %1 bytes, shorter than the %2-byte header of %3 boxes")
                .arg(p.size)
                .arg(TestHeaderSize(p.boxCount))
                .arg(p.boxCount);
        case HeaderCheck::WrongEndMark:
            // TestHeaderSize includes the four bytes of the end mark, so the mark starts 4 before
            // the header's end.
            return QStringLiteral("no end mark 5D 5C 5B 5A at offset %1, after the %2 box records")
                .arg(TestHeaderSize(p.boxCount) - 4)
                .arg(p.boxCount);
        case HeaderCheck::MissingSamples: {
            // Whole-number division drops a record that was cut off: room for two and a half
            // records counts as 2. With no boxes a record has no blocks to measure, so the result
            // is 0 without a division.
            const qint64 held = p.boxCount == 0 ? 0
                                                : (p.size - TestHeaderSize(p.boxCount)) /
                                                      SampleRecordSize(p.boxCount);
            return QStringLiteral("the header counts %1 samples, the file holds %2 complete ones")
                .arg(p.sampleCount)
                .arg(held);
        }
    }
    // Reached only by a value outside the listed ones, as each case above returns.
    return {};
}

// Anything but an empty file gets the marker message, so this is for a file whose kind was not
// recognised.
QString KindProblem(const FileProbe& probe) {
    return probe.kind == FileKind::Empty
               ? QStringLiteral("the file is empty")
               : QStringLiteral("not a file of this program: no marker \"88888888\" at offset 20");
}

// Every block names its box; a block of another box means the records have slipped.
QStringList BlockProblems(QIODevice& file, const AppContext& test) {
    // The context must already hold the header's SampleCount and the working box list, since these
    // decide where each record lies and which box each block should name.
    QStringList lines;
    int wrong = 0;
    const qint64 recordSize = SampleRecordSize(test.WorkingBoxCount);
    for (int n = 1; n <= test.SampleCount; ++n) {
        const QByteArray record =
            ReadAt(file, SampleRecordOffset(test.WorkingBoxCount, n), recordSize);
        for (int i = 0; i < test.WorkingBoxCount; ++i) {
            const int jh = test.WorkingBoxes[static_cast<size_t>(i)] - 1;
            // A new reader starts at the record's first byte for each block, so the skip is a
            // plain multiple: the third block (i = 2) lies two block sizes in.
            ByteReader in(record);
            in.Skip(static_cast<size_t>(i) * kSampleBlockSize);
            const int16_t box = in.I16();
            // The count goes up only for a wrong block, because && stops at a match, and it keeps
            // rising past the limit. With 25 wrong blocks, 20 get a line and the closing line
            // speaks of 5 more. Both numbers count from 0, hence the + 1 in the text.
            if (box != jh && ++wrong <= kMaxBlockLines)
                lines.append(
                    QStringLiteral("sample %1, block %2: box number %3, the header has box %4")
                        .arg(n)
                        .arg(i + 1)
                        .arg(box + 1)
                        .arg(jh + 1));
        }
    }
    if (wrong > kMaxBlockLines)
        lines.append(
            QStringLiteral("... and %1 more blocks of the wrong box").arg(wrong - kMaxBlockLines));
    return lines;
}

namespace {

// The boxes whose records CheckParams refuses, each judged alone, so a line names that
// box alone.
// Appends the line of every box whose record CheckBoxParams refuses alone.
void AppendUnusableBoxes(const std::vector<StoredBox>& table, QStringList& lines) {
    // Made once and shared by every list: a random table has all sixteen.
    static const std::array<QString, kBoxCount> kLines = [] {
        std::array<QString, kBoxCount> made;
        for (int i = 0; i < kBoxCount; ++i)
            made[static_cast<size_t>(i)] =
                QStringLiteral(
                    "box %1: unusable parameters (a zero scale, gauge resistance, gauge "
                    "factor, modulus, Poisson's ratio or correction, or points outside 1..10)")
                    .arg(i + 1);
        return made;
    }();
    // Entry i of the table is box i + 1. The table may be shorter than the list of texts, or
    // empty, so both sizes bound the loop.
    for (size_t i = 0; i < table.size() && i < kLines.size(); ++i) {
        if (!table[i].usable) lines.append(kLines[i]);
    }
}

}  // namespace

QStringList ConfigFileProblems(ConfigStatus status, const ConfigFileFacts& facts,
                               const FileProbe& probe, const std::vector<StoredBox>& table) {
    QStringList lines;
    switch (status) {
        case ConfigStatus::Loaded:
            // A file that loads can still have field problems, so Loaded does not by itself mean
            // an empty list.
            AppendFieldProblems(facts, lines);
            return lines;
        case ConfigStatus::Missing:
            return {QStringLiteral("the file is empty")};
        case ConfigStatus::NotReadable:  // judged on the device it was probed on
            return {};
        case ConfigStatus::WrongMarker:
            return {QStringLiteral("no marker \"88888888\" at offset 20")};
        case ConfigStatus::Truncated:
            return {
                QStringLiteral("the file is %1 bytes, shorter than the %2 bytes of the fixed part")
                    .arg(probe.size)
                    .arg(kConfigNameOffset)};
        case ConfigStatus::NoEndText:
        case ConfigStatus::BadParams:
            // Both states go through the same steps, so a missing end text does not hide bad
            // fields or boxes. The most there can be is 1 + 2 + 16 = 19 lines.
            lines.reserve(kBoxCount + 3);  // the end text, two fields, every box
            if (status == ConfigStatus::NoEndText)
                lines.append(QStringLiteral("no \"END\" at offset 50312"));
            AppendFieldProblems(facts, lines);
            AppendUnusableBoxes(table, lines);
            return lines;
    }
    return {};
}

}  // namespace zt::cli
