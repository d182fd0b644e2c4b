// The exports of a test file that holds nothing sound: every reading overflowed, every
// point of a box not balanced, rosettes on points the box does not measure or that no box
// has, and notes whose bytes are no GBK. Both exports finish and write what the rules say.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../export/export_fixture.h"
#include "../export/xlsx_read_back.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "model/gbk_text.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

constexpr int kPasses = 3;

// Notes as an old or damaged file may hold them, byte for byte: a lead byte with a blank
// for its trail, bytes no GBK has (0x80, 0xFF), a valid 加载 between them, a lead byte cut
// off by the end of the field; control bytes; a NUL in the middle.
const QByteArray kNotes[kPasses] = {
    QByteArray("\x81 A\xFF\x80\xBC\xD3\xD4\xD8-\xFE\x7F"
               "12345678\x81",
               21),
    QByteArray("\x01\x02\x1B[2J\x08\x0B\x0C\x7F\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6\x80", 21),
    QByteArray("tail\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 21),
};

// The note columns of the text lines: twenty characters, each byte that is no GBK one "?"
// (0x80 is the euro sign of code page 936), the NUL ending the note.
const QString kNoteColumn[kPasses] = {
    QString::fromUtf8("? A?€加载-?\x7f"
                      "12345678? "),
    QString::fromUtf8("\x01\x02\x1b[2J\b\v\f\x7f"
                      "????????黯€"),
    QStringLiteral("tail                "),
};

const QString kSheetNames[] = {QStringLiteral("1号机箱"), QStringLiteral("3号机箱"),
                               QStringLiteral("6号机箱")};

QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

class BadDataExport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetUpBoxes(ctx, {0, 2, 5});
        // Box 1: not one point balanced.
        std::fill_n(ctx.BoxTable[0].Unbalanced.begin(), 10, uint8_t{1});
        Define(0, 0, 2, {1, 2, 3, 0});
        // Box 6 measures points 3..6 only; its rosettes lie beside them or nowhere.
        BoxParams& b6 = ctx.BoxTable[5];
        b6.FirstPoint = 2;
        b6.LastPoint = 5;
        Define(5, 0, 1, {1, 2, 0, 0});            // points the box does not measure
        Define(5, 1, 4, {15, 30, 45, 60});        // points no box has
        Define(5, 2, 3, {0, 61, 300, 0});         // no point at all
        Define(5, 3, 5, {-1, 32767, -32768, 7});  // what a damaged record may hold
        Define(5, 4, 7, {3, 4, 5, 6});            // no rosette type
        Define(5, 5, 2, {3, 4, 5, 0});            // on overflowed points
        ASSERT_TRUE(StoreTest(ctx, dir.filePath("bad.TST"), kPasses, [](AppContext& c, int n) {
            for (int i = 0; i < c.WorkingBoxCount; ++i) {
                const int jh = c.WorkingBoxes[static_cast<size_t>(i)] - 1;
                SampleBlock& s = c.SampleBlocks[static_cast<size_t>(jh)];
                const BoxParams& b = c.BoxTable[static_cast<size_t>(jh)];
                // Every reading a box sent overflowed; the slots beside its range keep
                // whatever they held, as a transfer leaves them.
                for (int p = b.FirstPoint; p <= b.LastPoint; ++p)
                    s.Readings[static_cast<size_t>(p)] = kOverflowMark;
                const QByteArray& note = kNotes[n - 1];
                std::copy(note.begin(), note.end(), s.SampleNote.bytes.begin());
            }
        }));
    }
    // The workbook of all samples in this mode, read back.
    std::vector<SheetCells> Export(Mode mode) {
        EXPECT_EQ(ExportSpreadsheet(ctx, dir.filePath("out.txt"), mode), ExportStatus::Ok);
        return ReadWorkbook(dir.filePath("out.xlsx")).value_or(std::vector<SheetCells>{});
    }
    void Define(int jh, int k, int type, std::array<int16_t, 4> points) {
        BoxParams& b = ctx.BoxTable[static_cast<size_t>(jh)];
        b.RosetteType[static_cast<size_t>(k)] = static_cast<int16_t>(type);
        b.RosettePoint1[static_cast<size_t>(k)] = points[0];
        b.RosettePoint2[static_cast<size_t>(k)] = points[1];
        b.RosettePoint3[static_cast<size_t>(k)] = points[2];
        b.RosettePoint4[static_cast<size_t>(k)] = points[3];
    }

    QTemporaryDir dir;
    AppContext ctx;
};

TEST_F(BadDataExport, TextLinesHoldOnlyStateWordsInEveryMode) {
    const QByteArray nob = "nobalance ", ovf = "overflow  ", blank(10, ' ');
    const QByteArray cells[] = {nob.repeated(10), ovf.repeated(10),
                                blank.repeated(2) + ovf.repeated(4) + blank.repeated(4)};
    for (const Mode mode : {Mode::Strain, Mode::Stress, Mode::Rosettes, Mode::Measured}) {
        const QString out = dir.filePath("out.TXT");
        ASSERT_EQ(ExportText(ctx, out, mode, true), ExportStatus::Ok) << int(mode);
        const QByteArray bytes = FileBytes(out);
        EXPECT_EQ(bytes.count("\r\n"), 1 + 3 * (1 + kPasses + 1)) << int(mode);
        const QList<QByteArray> lines = Lines(bytes);
        ASSERT_EQ(lines.size(), 1 + 3 * (1 + kPasses + 1)) << int(mode);
        const QByteArray numbers[] = {"1", "3", "6"};
        for (int box = 0; box < 3; ++box) {
            const int at = 1 + box * (kPasses + 2);
            EXPECT_EQ(lines[at], numbers[box] + QByteArray::fromHex("bac5b2c9bcafcfe4"));
            for (int n = 1; n <= kPasses; ++n) {
                const QByteArray& line = lines[at + n];
                EXPECT_TRUE(line.startsWith("2025:12:09 12:0" + QByteArray::number(n) + ":00" +
                                            QByteArray(11, ' ')));
                // A note is twenty characters however odd its bytes: each byte that is no
                // GBK stands as one "?".
                EXPECT_TRUE(line.endsWith(cells[box])) << int(mode) << ' ' << box << ' ' << n;
                EXPECT_EQ(DecodeGbk(line.mid(30, line.size() - 130)), kNoteColumn[n - 1])
                    << line.toHex().toStdString();
            }
            EXPECT_EQ(lines[at + kPasses + 1], QByteArray(28, '-'));
        }
    }
}

TEST_F(BadDataExport, PointSheetsHoldOnlyStateWords) {
    const QString replacement(QChar(0xFFFD));
    const QString notes[kPasses] = {
        replacement + " A" + replacement + QString::fromUtf8("€加载-") + replacement + QChar(0x7F) +
            "12345678" + replacement,
        {},  // control bytes, as the workbook escapes them: compared by their tail only
        QStringLiteral("tail"),
    };
    const struct {
        QStringList heads;
        const char* word;
    } sheets[] = {
        {Texts({" 1- 1", " 1- 2", " 1- 3", " 1- 4", " 1- 5", " 1- 6", " 1- 7", " 1- 8", " 1- 9",
                " 1- 10"}),
         "nobalance"},
        {Texts({" 3- 1", " 3- 2", " 3- 3", " 3- 4", " 3- 5", " 3- 6", " 3- 7", " 3- 8", " 3- 9",
                " 3- 10"}),
         "overflow"},
        {Texts({" 6- 3", " 6- 4", " 6- 5", " 6- 6"}), "overflow"},
    };
    for (const Mode mode : {Mode::Strain, Mode::Stress, Mode::Measured}) {
        const auto book = Export(mode);
        ASSERT_EQ(book.size(), 3u) << int(mode);
        for (size_t i = 0; i < 3; ++i) {
            const SheetCells& sheet = book[i];
            EXPECT_EQ(sheet.name, kSheetNames[i]);
            EXPECT_EQ(sheet.Row(1), Texts({"采样时间", "试验状态"}) + sheets[i].heads);
            ASSERT_EQ(sheet.RowCount(), 1 + kPasses);
            for (int n = 1; n <= kPasses; ++n) {
                const QStringList row = sheet.Row(1 + n);
                ASSERT_EQ(row.size(), 2 + sheets[i].heads.size()) << int(mode) << ' ' << n;
                EXPECT_EQ(row[0], QStringLiteral("2025/12/9 12:0%1:00").arg(n));
                EXPECT_TRUE(sheet.IsNumber(1 + n, 1));
                if (notes[n - 1].isEmpty())
                    EXPECT_TRUE(row[1].endsWith(QString::fromUtf8("黯€"))) << row[1].toStdString();
                else
                    EXPECT_EQ(row[1], notes[n - 1]);
                for (qsizetype c = 2; c < row.size(); ++c)
                    EXPECT_EQ(row[c], QString::fromLatin1(sheets[i].word)) << int(mode);
            }
        }
    }
}

// Every rosette lies on a point that overflowed, is not balanced, is not measured by its
// box or does not exist: each group keeps its columns, and no value is written.
TEST_F(BadDataExport, RosetteSheetsHoldNoValues) {
    const auto book = Export(Mode::Rosettes);
    ASSERT_EQ(book.size(), 3u);
    const QStringList values =
        Texts({"ε1(με)", "ε2(με)", "σ1(MPa)", "σ2(MPa)", "τ_Max(MPa)", "ψ(°)"});
    const auto group = [&](const char* name) {
        return QStringList{QString::fromUtf8(name)} + values;
    };
    EXPECT_EQ(book[0].Row(1), QStringList{QStringLiteral("采样时间")} + group("三片直角"));
    // The group of type 7 takes no columns.
    EXPECT_EQ(book[2].Row(1), QStringList{QStringLiteral("采样时间")} + group("两片直角") +
                                  group("伞    形") + group("等 角 形") + group("扇    形") +
                                  group("三片直角"));
    for (const size_t i : {size_t{0}, size_t{2}}) {
        EXPECT_EQ(book[i].RowCount(), 1 + kPasses);
        for (int n = 1; n <= kPasses; ++n)
            EXPECT_EQ(book[i].Row(1 + n),
                      QStringList{QStringLiteral("2025-12-09 12:0%1:00").arg(n)})
                << book[i].name.toStdString() << ' ' << n;
    }
    EXPECT_EQ(book[1].name, kSheetNames[1]);
    EXPECT_TRUE(book[1].cells.isEmpty());
}

}  // namespace
}  // namespace zt
