// The CSV export read back with Python's csv module, the reader data tools use: the head,
// the rows of each display mode, the states, quoting, and bad data that must cost neither
// a crash nor a wrong number.

#include "export/csv_export.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

#include "export_fixture.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;
using Rows = std::vector<QStringList>;

// Python's csv reader, fields joined by the unit separator and rows by the record one.
constexpr char kReader[] =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
    "    for row in csv.reader(f, strict=True):\n"
    "        sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";

Rows ReadCsv(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(kReader), path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    Rows rows;
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    for (const QString& row : out.split(QChar(0x1e), Qt::SkipEmptyParts))
        rows.push_back(row.split(QChar(0x1f)));
    return rows;
}

QStringList Row(const char* fields) {
    return QString::fromUtf8(fields).split(u'|');
}

class CsvExportTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // The rows after the head, which is checked on the way.
    Rows Export(const AppContext& ctx, Mode mode, bool all = true) {
        EXPECT_EQ(ExportCsv(ctx, Path("out.csv"), mode, all), ExportStatus::Ok);
        Rows rows = ReadCsv(Path("out.csv"));
        if (rows.empty()) return rows;
        EXPECT_EQ(rows.front(), Row("sample|time|note|box|point|description|quantity|value|unit|"
                                    "state"));
        rows.erase(rows.begin());
        return rows;
    }

    QTemporaryDir dir_;
};

TEST_F(CsvExportTest, ModesGiveTheirQuantitiesRowByRow) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 2});
    ctx.DotString = QStringLiteral("0");  // the CSV gives values in full, whatever it says
    BoxParams& box1 = ctx.BoxTable[0];
    box1.LastPoint = 1;
    box1.BridgeMode[0] = 2;  // strain factor 0.78125
    box1.Unit[1].setText(QStringLiteral("mm"));
    BoxParams& box3 = ctx.BoxTable[2];
    box3.FirstPoint = 3;
    box3.LastPoint = 5;
    box3.DisplaySwitch[4] = 1;  // not shown: not exported, as in the workbook
    box3.Unbalanced[5] = 1;
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2, [](AppContext& c, int n) {
        if (n == 2) c.SampleBlocks[2].Readings[3] = kOverflowMark;
    }));
    const struct {
        Mode mode;
        Rows rows;
    } cases[] = {
        {Mode::Strain,
         {Row("1|2025-12-09T12:01:00|pass 1|1|1|1- 1|strain|781|με|ok"),  // 1000 × 0.78125
          Row("1|2025-12-09T12:01:00|pass 1|1|2|1- 2|strain|782|με|ok"),  // 781.25 → 782
          Row("1|2025-12-09T12:01:00|pass 1|3|4|3- 4|strain|1023|με|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|3|6|3- 6|strain||με|unbalanced"),
          Row("2|2025-12-09T12:02:00|pass 2|1|1|1- 1|strain|1562|με|ok"),
          Row("2|2025-12-09T12:02:00|pass 2|1|2|1- 2|strain|1563|με|ok"),
          Row("2|2025-12-09T12:02:00|pass 2|3|4|3- 4|strain||με|overflow"),
          Row("2|2025-12-09T12:02:00|pass 2|3|6|3- 6|strain||με|unbalanced")}},
        {Mode::Stress,  // whole strain × 2.0 / 10, whole
         {Row("1|2025-12-09T12:01:00|pass 1|1|1|1- 1|stress|156|MPa|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|1|2|1- 2|stress|156|MPa|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|3|4|3- 4|stress|205|MPa|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|3|6|3- 6|stress||MPa|unbalanced"),
          Row("2|2025-12-09T12:02:00|pass 2|1|1|1- 1|stress|312|MPa|ok"),
          Row("2|2025-12-09T12:02:00|pass 2|1|2|1- 2|stress|313|MPa|ok"),
          Row("2|2025-12-09T12:02:00|pass 2|3|4|3- 4|stress||MPa|overflow"),
          Row("2|2025-12-09T12:02:00|pass 2|3|6|3- 6|stress||MPa|unbalanced")}},
        {Mode::Measured,  // not rounded, in each point's unit
         {Row("1|2025-12-09T12:01:00|pass 1|1|1|1- 1|measured|781.25|με|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|1|2|1- 2|measured|782.03125|mm|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|3|4|3- 4|measured|1023|με|ok"),
          Row("1|2025-12-09T12:01:00|pass 1|3|6|3- 6|measured||με|unbalanced"),
          Row("2|2025-12-09T12:02:00|pass 2|1|1|1- 1|measured|1562.5|με|ok"),
          Row("2|2025-12-09T12:02:00|pass 2|1|2|1- 2|measured|1563.2812|mm|ok"),  // reads back as
                                                                                  // the float
          Row("2|2025-12-09T12:02:00|pass 2|3|4|3- 4|measured||με|overflow"),
          Row("2|2025-12-09T12:02:00|pass 2|3|6|3- 6|measured||με|unbalanced")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export(ctx, c.mode), c.rows) << "mode " << static_cast<int>(c.mode);

    // One sample: the one on show, under its own number.
    ctx.CurrentSampleNo = 7;
    const Rows one = Export(ctx, Mode::Strain, false);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0], Row("7|2025-12-09T12:02:00|pass 2|1|1|1- 1|strain|1562|με|ok"));
    EXPECT_EQ(FileBytes(Path("out.csv")).left(10), QByteArray("\xEF\xBB\xBFsample,"));
}

TEST_F(CsvExportTest, RosetteResultsWithTheirExtras) {
    AppContext ctx;
    SetUpBoxes(ctx, {1});
    BoxParams& b = ctx.BoxTable[1];
    b.BridgeMode[0] = 1;
    const auto define = [&b](int k, int type, std::array<int16_t, 3> points) {
        DefineRosette(b, k, type, points);
    };
    define(0, 2, {1, 2, 3});
    define(2, 1, {5, 6, 0});
    define(3, 3, {8, 9, 10});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1, [](AppContext& c, int) {
        auto& r = c.SampleBlocks[1].Readings;
        r[0] = 100, r[1] = 50, r[2] = -100;  // ε1 112, ε2 -112, ψ 13.28 as on the grid
        r[4] = 300, r[5] = -100;
        r[8] = kOverflowMark;
    }));
    const Rows rows = Export(ctx, Mode::Rosettes);
    const struct {
        const char* quantity;
        const char* unit;
        double r1;  // 三片直角 100, 50, -100: P 0, Q 100, R 50, S 111.8034
        double r3;  // 两片直角 300, -100
    } quantities[] = {
        {"eps1", "με", 111.8034, 300},
        {"eps2", "με", -111.8034, -100},
        {"sigma1", "MPa", 17.4693, 59.0278},  // 0.2 × S / 1.28; 0.2 × (300 − 28) / 0.9216
        {"sigma2", "MPa", -17.4693, -3.4722},
        {"tau_max", "MPa", 17.4693, 0},  // type 1 has none
        {"psi", "°", 13.2825, 0},        // ½ atan(50 / 100); type 1 has none
        // √3 × 17.4693; √(3484.28 + 204.96 + 12.06) = √3701.30
        {"sigma_vm", "MPa", 30.2577, 60.8383},
        {"sigma_vm_signed", "MPa", 30.2577, 60.8383},  // equal |σ|: the sign of σ1
        {"phi", "°", 13.2825, 0},                      // Q > 0; element 1 the larger
        {"mohr_centre", "με", 0, 100},
        {"mohr_radius", "με", 111.8034, 200},
    };
    ASSERT_EQ(rows.size(), 11u + 9u + 11u);
    for (const QStringList& r : rows)
        EXPECT_EQ(r.mid(0, 4), Row("1|2025-12-09T12:01:00|pass 1|2"));
    size_t i = 0;
    for (const auto& q : quantities) {
        const QStringList& r = rows[i++];
        EXPECT_EQ(r.mid(4, 3), QStringList({"R1", "三片直角", q.quantity}));
        EXPECT_NEAR(r[7].toDouble(), q.r1, 0.0002) << q.quantity;
        EXPECT_EQ(r.mid(8), QStringList({QString::fromUtf8(q.unit), "ok"}));
    }
    for (const auto& q : quantities) {
        if (QByteArray(q.quantity) == "tau_max" || QByteArray(q.quantity) == "psi") continue;
        const QStringList& r = rows[i++];
        EXPECT_EQ(r.mid(4, 3), QStringList({"R3", "两片直角", q.quantity}));
        EXPECT_NEAR(r[7].toDouble(), q.r3, 0.0002) << q.quantity;
        EXPECT_EQ(r.mid(8), QStringList({QString::fromUtf8(q.unit), "ok"}));
    }
    EXPECT_EQ(rows[11][7], "300");  // whole strains stay whole
    // An overflowed element: every value empty, and why.
    for (const auto& q : quantities) {
        const QStringList& r = rows[i++];
        EXPECT_EQ(r.mid(4), QStringList({"R4", "等 角 形", q.quantity, "",
                                         QString::fromUtf8(q.unit), "overflow"}));
    }
}

TEST_F(CsvExportTest, BadReadingsAlarmsAndAwkwardTexts) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    BoxParams& box = ctx.BoxTable[0];
    box.LastPoint = 6;
    box.AlarmMode[4] = 1, box.AlarmLimit[4] = 100;   // above 100
    box.AlarmMode[5] = 2, box.AlarmLimit[5] = -100;  // below -100
    box.AlarmMode[6] = 1, box.AlarmLimit[6] = 100;   // and overflowed
    box.Descrip[1].setText(QStringLiteral("a,\"b"));
    box.Descrip[2].setText(QStringLiteral("L\nR"));
    box.Descrip[3].bytes = {' ', '\t', 'x', '\0', 'y'};  // blanks before, a NUL behind
    box.Descrip[4].setText(QStringLiteral(" 应变"));
    box.Correction[3] = 2;  // 3e38 × 2 is beyond the float range
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3, [&](AppContext& c, int n) {
        SampleBlock& b = c.SampleBlocks[0];
        b.Readings = {kNaN, kInf, -kInf, 3e38f, 101, -101, kOverflowMark};
        NoteText& note = b.SampleNote;
        if (n == 1) note.setText(QStringLiteral("load, \"step\" 1"));
        if (n == 2) {
            note.setText(QStringLiteral("ab"));
            note.bytes[1] = '\0';  // ends the note
        }
        if (n == 3) {
            note.setText(QStringLiteral("第九级"));
            note.bytes[6] = '\xB5';  // the first half of "第"
            note.bytes[20] = '\xB5';
        }
    }));
    const Rows rows = Export(ctx, Mode::Strain);
    ASSERT_EQ(rows.size(), 3u * 7u);
    const QStringList first[] = {
        {"1", "1- 1", "strain", "", "με", "not-a-number"},
        {"2", "a,\"b", "strain", "", "με", "out-of-range"},
        {"3", "L\nR", "strain", "", "με", "out-of-range"},
        {"4", "x", "strain", "", "με", "out-of-range"},
        {"5", "应变", "strain", "101", "με", "alarm-high"},
        {"6", "1- 6", "strain", "-101", "με", "alarm-low"},
        {"7", "1- 7", "strain", "", "με", "overflow"},
    };
    for (size_t j = 0; j < 7; ++j)
        EXPECT_EQ(rows[j].mid(4), first[j]) << j;
    EXPECT_EQ(rows[0][2], QStringLiteral("load, \"step\" 1"));
    EXPECT_EQ(rows[7][2], QStringLiteral("a"));
    EXPECT_EQ(rows[14][2], QStringLiteral("第九级"));
    const QByteArray bytes = FileBytes(Path("out.csv"));
    EXPECT_FALSE(bytes.contains('\0'));
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)).toUtf8(), bytes.mid(3));  // nothing but UTF-8
}

// The descriptions and units of a box are decoded together: each must still come out as
// its field's own text, whatever bytes the fields hold and whatever stands beside them.
TEST_F(CsvExportTest, EveryFixedTextComesOutAsItsOwnText) {
    using namespace std::string_view_literals;
    const std::string_view awkward[] = {
        "  ab "sv,              // ASCII, trimmed
        "\xB5\xDA\xBE\xC5 "sv,  // two whole characters
        "\xB5\xDA\xBE"sv,       // the second cut in half
        "\xFF\x81"sv,           // no lead byte, then a lead byte at the end
        "\x81\x30\x81\x30"sv
        "A"sv,                  // lead bytes before bytes that end no character
        "\xA1\xA1x\xA1\xA1"sv,  // ideographic blanks around a letter
        "\x80\x80\x80\x80\x80"sv,
        "a\0\xB5\xDA"sv,  // a NUL ends the field
        "\xB5\x7F\xB5\xDA@"sv,
        "     "sv,
        ""sv,
    };
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1, 2, 3});
    uint32_t seed = 4610;
    size_t next = 0;
    for (const int jh : {0, 1, 2, 3}) {
        BoxParams& box = ctx.BoxTable[static_cast<size_t>(jh)];
        for (UnitText* field : {&box.Descrip[0], &box.Unit[0]})
            for (int p = 0; p < kBoxPoints; ++p, ++next) {
                std::array<char, 5>& bytes = field[p].bytes;
                bytes.fill(' ');
                if (next < std::size(awkward)) {
                    std::copy(awkward[next].begin(), awkward[next].end(), bytes.begin());
                    continue;
                }
                // Any bytes from the blank on (the reader's row and field marks are
                // control characters).
                for (char& c : bytes) {
                    seed = seed * 1103515245u + 12345u;
                    c = static_cast<char>((seed >> 16) % 224 + 32);
                }
            }
    }
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1));
    const Rows rows = Export(ctx, Mode::Measured);
    ASSERT_EQ(rows.size(), 4u * kBoxPoints);
    for (size_t r = 0; r < rows.size(); ++r) {
        const BoxParams& box = ctx.BoxTable[r / kBoxPoints];
        const size_t p = r % kBoxPoints;
        EXPECT_EQ(rows[r][5], box.Descrip[p].text()) << "box " << r / kBoxPoints << ", point " << p;
        EXPECT_EQ(rows[r][8], box.Unit[p].text()) << "box " << r / kBoxPoints << ", point " << p;
    }
}

TEST_F(CsvExportTest, AFileThatCannotBeWrittenFailsAndKeepsTheOldOne) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2));
    EXPECT_EQ(ExportCsv(ctx, Path("gone/out.csv"), Mode::Strain, true), ExportStatus::WriteFailed);
    ASSERT_TRUE(WriteBytes(Path("old.csv"), "old"));
    ctx.SampleCount = 3;  // one more than stored: the walk fails at the end
    EXPECT_EQ(ExportCsv(ctx, Path("old.csv"), Mode::Strain, true), ExportStatus::ReadFailed);
    EXPECT_EQ(FileBytes(Path("old.csv")), "old");
}

}  // namespace
}  // namespace zt
