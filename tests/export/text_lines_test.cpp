// The line maker of the text export writes its lines in place and remembers times,
// notes and value texts; whatever the values, modes, patterns and notes, its lines must
// be byte for byte those made text by text from the general functions.

#include "export/text_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

#include "export_fixture.h"
#include "model/ole_date.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Records that give whole and broken factors, points outside the box, points that are
// not balanced, and stresses of several moduli.
BoxRecords TableOfBoxes() {
    BoxRecords table{};
    SetDefaultParams(table);
    for (BoxParams& b : table)
        b.Unbalanced.fill(0);
    table[1].FirstPoint = 2;
    table[1].LastPoint = 5;
    table[1].BridgeMode[0] = 2;  // 0.78125 per unit: measured values with fractions
    table[1].Unbalanced[3] = 1;
    for (int j = 0; j < kBoxPoints; ++j) {
        table[2].Unbalanced[static_cast<size_t>(j)] = j % 3 == 0 ? 1 : 0;
        table[2].Modulus[static_cast<size_t>(j)] = 0.5f + 1.7f * static_cast<float>(j);
    }
    table[3].LastPoint = 60;
    table[3].GaugeFactor.fill(2117.0f);
    table[3].Poisson.fill(0.3f);
    table[3].BridgeMode.fill(4);
    table[4].FirstPoint = 7;
    table[4].LastPoint = 3;  // no points at all
    return table;
}

// Readings with ties before and after the conversions, negatives, the overflow mark,
// values too large for a cell, and the non-finite ones.
std::vector<float> TableOfReadings() {
    std::vector<float> v = {
        0.0f,    -0.0f,   0.5f,     1.5f,   2.5f,          -2.5f,          3.5f,    25.0f,
        35.0f,   -45.0f,  1.25f,    1.15f,  12.3456f,      -47.36f,        1000.0f, -999.5f,
        4980.0f, 6170.0f, 99995.0f, 996.0f, kOverflowMark, -kOverflowMark, 1e7f,    -1e9f,
        3e38f,   1e-3f,   -1e-6f,   1e-20f, kNaN,          kInf,           -kInf,   16777217.0f};
    for (int i = -3000; i <= 3000; i += 97)
        v.push_back(static_cast<float>(i) / 3);
    return v;
}

std::vector<SampleBlock> TableOfBlocks() {
    const std::vector<float> readings = TableOfReadings();
    const double start = ToOleDate(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2)));
    const QString notes[] = {QStringLiteral("pass"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"),
                             QStringLiteral("加载一级"), QStringLiteral("  lead "), QString()};
    std::vector<SampleBlock> blocks;
    for (size_t k = 0; k * 3 < readings.size(); ++k) {
        SampleBlock b;
        b.SampleTime = k % 7 == 6 ? std::numeric_limits<double>::quiet_NaN() : start + k / 86400.0;
        b.SampleNote.setText(notes[k % std::size(notes)]);
        for (size_t j = 0; j < kPointSlots; ++j)
            b.Readings[j] = readings[(k * 3 + j) % readings.size()];
        blocks.push_back(b);
        blocks.push_back(b);  // the same values again, as they are remembered
    }
    // Bytes that are not GBK, and a NUL inside the note.
    SampleBlock odd = blocks.front();
    odd.SampleNote.bytes.fill('\0');
    const char bad[] =
        "\x81\x20\xff\xfe"
        "ab";
    std::copy(bad, bad + 6, odd.SampleNote.bytes.begin());
    blocks.push_back(odd);
    odd.SampleNote.bytes.fill('x');
    odd.SampleNote.bytes[4] = '\0';
    blocks.push_back(odd);
    return blocks;
}

TEST(TextLineMakerTest, LinesAreThoseOfTheGeneralFunctions) {
    const BoxRecords table = TableOfBoxes();
    const std::vector<SampleBlock> blocks = TableOfBlocks();
    const char* const dotStrings[] = {"0",     "0.0",     "0.00", "0.000", "0.0000", "0.000000",
                                      "#0.0#", "0.00E00", " 0.0", "",      "0.00元", "点"};
    for (const Mode mode : {Mode::Strain, Mode::Stress, Mode::Rosettes, Mode::Measured}) {
        for (const char* dot : dotStrings) {
            const QString dotString = QString::fromUtf8(dot);
            TextLineMaker maker(table, mode, dotString);
            for (int box = 0; box < 5; ++box) {
                for (const SampleBlock& block : blocks) {
                    const BoxParams& params = table[static_cast<size_t>(box)];
                    QByteArray line("before");
                    maker.Append(line, box, block);
                    ASSERT_EQ(line, "before" + ReferenceValueLine(params, block, mode, dotString))
                        << "mode " << static_cast<int>(mode) << ", DotString " << dot << ", box "
                        << box << ", reading 0 " << block.Readings[0];
                    if (maker.FixedCells()) {
                        ASSERT_EQ(maker.LineSize(block.SampleNote), line.size() - 6);
                    }
                }
            }
        }
    }
}

TEST(TextLineMakerTest, OnlyMeasuredValuesOfAPatternThatIsNotAsciiVaryInWidth) {
    const BoxRecords table = TableOfBoxes();
    const struct {
        Mode mode;
        const char* dotString;
        bool fixed;
    } cases[] = {
        {Mode::Strain, "0.00元", true},   {Mode::Stress, "0.00元", true},
        {Mode::Rosettes, "0.00元", true}, {Mode::Measured, "0.00元", false},
        {Mode::Measured, "0.00", true},   {Mode::Measured, " 0.0E00", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLineMaker(table, c.mode, QString::fromUtf8(c.dotString)).FixedCells(),
                  c.fixed)
            << static_cast<int>(c.mode) << " " << c.dotString;
}

QByteArray ReferenceNoteColumn(const NoteText& note) {
    QByteArray column;
    AppendColumn(column, StoredNoteText(note), 20);
    return column;
}

NoteText Note(const QString& text) {
    NoteText note;
    note.setText(text);
    return note;
}

// A later walk takes the columns from the order of the first; whatever it meets instead
// (a test changed in between, more notes than are kept) it still gets the right column.
TEST(NoteColumnTest, EveryWalkGetsTheColumnOfEachNote) {
    NoteText bad{};
    const char bytes[] =
        "\x81\x20\xff"
        "ab";
    std::copy(bytes, bytes + 5, bad.bytes.begin());
    const std::vector<NoteText> first = {Note("A"), Note("加载一级"), Note("加载一级"),
                                         bad,       Note("A"),        Note("")};
    const std::vector<NoteText> second = {Note("A"), Note("加载一级"), bad, Note("卸载"), Note("A"),
                                          Note(""),  Note("加载一级")};
    const std::vector<NoteText> many = [] {
        std::vector<NoteText> notes;
        for (int k = 0; k < 40000; ++k)
            notes.push_back(
                Note(k % 3 ? QStringLiteral("p%1").arg(k) : QStringLiteral("级%1").arg(k)));
        return notes;
    }();
    for (const auto& [walk1, walk2] :
         {std::pair{&first, &second}, std::pair{&first, &first}, std::pair{&many, &many}}) {
        NoteColumn column;
        for (const std::vector<NoteText>* walk : {walk1, walk2}) {
            for (size_t k = 0; k < walk->size(); ++k) {
                const std::string_view got = column.Of((*walk)[k]);
                ASSERT_EQ(QByteArray(got.data(), static_cast<qsizetype>(got.size())),
                          ReferenceNoteColumn((*walk)[k]))
                    << "note " << k;
            }
            column.Rewind();
        }
    }
}

// The columns readied for a run of blocks, or of notes alone, are those each note gets
// alone, whether a note repeats, comes back later, is ASCII, runs past the column or
// holds no GBK, and however many notes a run has (more than the columns kept for later
// runs: the last ones readied may not take the first ones' places before they are met);
// a note met out of the run's order still gets its own; a later walk readies nothing and
// still gets them.
TEST(NoteColumnTest, NotesReadiedForARunGetTheirOwnColumns) {
    const auto raw = [](const char* bytes, size_t n) {
        NoteText note{};
        std::copy(bytes, bytes + n, note.bytes.begin());
        return note;
    };
    const std::vector<NoteText> notes = {
        Note("加载一级"),
        Note("加载一级"),
        Note("卸载"),
        Note("A"),
        Note("加载一级"),
        raw("\x81\x20\xff"
            "ab",
            5),
        raw("abcdefghijklmnopqrst\xBC", 21),  // 21 characters, the last one half
        Note(QStringLiteral("一二三四五六七八九十a")),
        Note(""),
        raw("\xBC\xD3", 2),
    };
    std::vector<NoteText> many;
    for (int k = 0; k < 300; ++k)
        many.push_back(Note(k % 5 ? QStringLiteral("级%1").arg(k) : QStringLiteral("p%1").arg(k)));
    const std::vector<NoteText> outOfOrder = {notes[2], notes[0], notes[7], notes[2]};
    struct Run {
        std::vector<NoteText> readied;
        std::vector<NoteText> met;
    };
    const std::vector<Run> runs = {
        {notes, notes},
        {{notes.begin(), notes.begin() + 2}, {notes.begin(), notes.begin() + 2}},
        {{notes[2], notes[5]}, {notes[2], notes[5]}},
        {{notes[3]}, {notes[3]}},
        {many, many},
        {{notes[0], notes[2], notes[7]}, outOfOrder},
    };
    for (const bool asBlocks : {true, false}) {
        for (const Run& run : runs) {
            std::vector<SampleBlock> blocks(run.readied.size());
            for (size_t k = 0; k < run.readied.size(); ++k)
                blocks[k].SampleNote = run.readied[k];
            NoteColumn column;
            for (int walk = 0; walk < 2; ++walk) {
                if (asBlocks)
                    column.Prepare(blocks);
                else
                    column.Prepare(run.readied);
                for (size_t k = 0; k < run.met.size(); ++k) {
                    const std::string_view got = column.Of(run.met[k]);
                    ASSERT_EQ(QByteArray(got.data(), static_cast<qsizetype>(got.size())),
                              ReferenceNoteColumn(run.met[k]))
                        << "run of " << run.readied.size() << ", note " << k << ", walk " << walk
                        << (asBlocks ? ", blocks" : ", notes");
                }
                column.Rewind();
            }
        }
    }
}

}  // namespace
}  // namespace zt
