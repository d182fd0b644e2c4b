/*
 * Pins the byte form of a single box record: where fields lie, that reading and writing lose
 * nothing, how two records are compared, and that a short source is refused. The tests start from
 * DefaultBox(), whose values are known, or from random bytes, which reach bit patterns no sensible
 * parameter has. U16At() and F32At() decode by hand, so the layout is checked without relying on
 * ByteReader.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "model/box_params.h"
#include "model/box_table.h"
#include "model/byte_io.h"

namespace zt {
namespace {

// Defaults are filled in for the whole table because the descriptions depend on the box's
// position: index 2 gives "3- 1 ".
BoxParams DefaultBox(int index) {
    BoxRecords table{};
    SetDefaultParams(table);
    return table[static_cast<size_t>(index)];
}

// Low byte first. The casts to uint8_t come before widening; otherwise a char with its top bit set
// could sign-extend and spoil the high byte.
uint16_t U16At(const QByteArray& b, int off) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[off]) | static_cast<uint8_t>(b[off + 1])
                                                                    << 8);
}

// Builds the bits low byte first and copies them into the float. Offsets such as 193 and 681 are
// odd, so reading through a float pointer would be misaligned.
float F32At(const QByteArray& b, int off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= uint32_t{static_cast<uint8_t>(b[off + i])} << (8 * i);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

TEST(BoxRecord, FileFormPutsEveryFieldAtItsOffset) {
    BoxParams box = DefaultBox(2);
    box.BoxNo = 2;
    box.Status = 1;
    box.NeedBalance = 1;
    box.FirstPoint = 1;
    box.LastPoint = 8;
    box.Unbalanced[60] = 7;
    box.BalanceValue[0] = -305;
    box.LeadRes[3] = 120;
    box.BridgeMode[6] = 4;
    box.BoxScale = 2.5f;
    // Two different bytes, so that a swap shows: read as one word they must give 0xCDAB.
    box.Reserved1 = {0xAB, 0xCD};
    box.RosetteType[0] = 3;
    box.RosettePoint4[20] = 9;
    box.Reserved2[0] = 0x1234;
    box.AlarmMode[5] = 2;
    box.AlarmLimit[5] = -100;
    box.DisplaySwitch[9] = 1;
    box.Reserved3[358] = 'Z';

    const QByteArray b = BoxRecordBytes(box);
    // Stops here on a wrong size, since the checks below index far into the array.
    ASSERT_EQ(b.size(), kBoxRecordSize);
    struct Case {
        int offset;
        uint16_t value;
    };
    // The fields are packed without padding: 61 one-byte flags from 10 end at 70, 61 words from 71
    // end at 192, and the floats start at 193. One stray padding byte would shift what follows.
    // Negative values are compared as their unsigned bits, so -305 is 65231.
    for (const Case c : {Case{0, 2},
                         {2, 1},
                         {4, 1},
                         {6, 1},
                         {8, 8},
                         {71, static_cast<uint16_t>(-305)},
                         {925 + 12, 4},
                         {2285, 0xCDAB},
                         {2287, 3},
                         {2455 + 40, 9},
                         {2497, 0x1234},
                         {2600 + 10, static_cast<uint16_t>(-100)}}) {
        EXPECT_EQ(U16At(b, c.offset), c.value) << "offset " << c.offset;
    }
    EXPECT_EQ(static_cast<uint8_t>(b[10]), 1);                   // Unbalanced[0]
    EXPECT_EQ(static_cast<uint8_t>(b[70]), 7);                   // Unbalanced[60]
    EXPECT_EQ(F32At(b, 193), 12000.0f);                          // GaugeRes[0]
    EXPECT_EQ(F32At(b, 437 + 12), 120.0f);                       // LeadRes[3]
    EXPECT_EQ(F32At(b, 681), 2000.0f);                           // GaugeFactor[0]
    EXPECT_EQ(F32At(b, 939), 2.0f);                              // Modulus[0]
    EXPECT_EQ(F32At(b, 1183), 0.28f);                            // Poisson[0]
    EXPECT_EQ(F32At(b, 1427), 2.5f);                             // BoxScale
    EXPECT_EQ(F32At(b, 1431), 1.0f);                             // Correction[0]
    EXPECT_EQ(b.mid(1675, 5), QByteArray("\xA6\xCC\xA6\xC5 "));  // "με" and a blank
    EXPECT_EQ(b.mid(1980, 5), QByteArray("3- 1 "));
    EXPECT_EQ(static_cast<uint8_t>(b[2539 + 5]), 2);  // AlarmMode[5]
    EXPECT_EQ(static_cast<uint8_t>(b[2722 + 9]), 1);  // DisplaySwitch[9]
    EXPECT_EQ(b[2783 + 358], 'Z');
}

TEST(BoxRecord, AnyRecordReadsBackByteForByte) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(4610);
    QByteArray original(kBoxRecordSize, '\0');
    for (char& c : original)
        c = static_cast<char>(rng());
    ByteReader in(original);
    BoxParams box;
    ASSERT_TRUE(ReadBoxRecord(in, box));
    // The reader must stop exactly at the record's end, because records in a table follow one
    // another directly.
    EXPECT_EQ(in.pos(), static_cast<size_t>(kBoxRecordSize));
    EXPECT_EQ(BoxRecordBytes(box), original);
}

// Records whose file forms differ in any one byte are told apart, and only those: a NaN
// is the same as its own bits, 0 is not -0 (== says otherwise for both).
TEST(BoxRecord, SameFileFormTellsEveryByteApart) {
    std::mt19937 rng(7);
    QByteArray original(kBoxRecordSize, '\0');
    for (char& c : original)
        c = static_cast<char>(rng());
    const auto recordOf = [](const QByteArray& bytes) {
        ByteReader in(bytes);
        BoxParams box;
        EXPECT_TRUE(ReadBoxRecord(in, box));
        return box;
    };
    const BoxParams box = recordOf(original);
    EXPECT_TRUE(SameFileForm(box, recordOf(original)));
    for (qsizetype at = 0; at < kBoxRecordSize; ++at) {
        QByteArray changed = original;
        // Flipping a bit guarantees a difference whatever the byte was; writing a fixed value
        // could by chance match it.
        changed[at] = static_cast<char>(changed[at] ^ 0x40);
        EXPECT_FALSE(SameFileForm(box, recordOf(changed))) << "byte " << at;
    }

    BoxParams nan = DefaultBox(0);
    nan.GaugeRes[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(SameFileForm(nan, BoxParams(nan)));
    BoxParams negativeZero = DefaultBox(0);
    negativeZero.BoxScale = -0.0f;
    BoxParams zero = DefaultBox(0);
    zero.BoxScale = 0.0f;
    EXPECT_FALSE(SameFileForm(negativeZero, zero));
}

TEST(BoxRecord, ShortSourceIsRefusedWithoutReadingPastIt) {
    // One byte short is the tightest case: a looser length check would let it through.
    const QByteArray part(kBoxRecordSize - 1, '\x11');
    ByteReader in(part);
    BoxParams box;
    EXPECT_FALSE(ReadBoxRecord(in, box));
    EXPECT_FALSE(in.ok());
}

}  // namespace
}  // namespace zt
