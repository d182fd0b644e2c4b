// The text export: its lines, columns and bytes, the progress it reports, and that a
// failure never passes for success nor damages the file it would have replaced.

#include "export/text_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "compute/strain_factor.h"
#include "export_fixture.h"
#include "model/ole_date.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

// The time of pass n (n < 60) as the value lines write it.
QByteArray ColonTime(int n) {
    // rightJustified pads "5" to "05" but does not cut, and nothing carries minutes into the hour,
    // so n must stay below 60 for the text to be a time.
    return "2025:12:09 12:" + QByteArray::number(n).rightJustified(2, '0') + ":00";
}

// GoogleTest makes a new object for each test, so the tests share no files: dir_ is created with
// the object and its folder is removed when the object goes, after the test body has finished.
class TextExportTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a path built
    // from a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Writes the export under `name` and gives back the bytes read from that file. The check is
    // EXPECT because ASSERT returns without a value and cannot stand in a function that returns
    // one; after a failed export the caller still gets whatever FileBytes finds. With `all` false
    // the samples come from ctx.SampleBlocks, with `all` true from the stored test.
    QByteArray Export(const AppContext& ctx, Mode mode, bool all, const char* name = "out.TXT") {
        const QString out = Path(name);
        EXPECT_EQ(ExportText(ctx, out, mode, all), ExportStatus::Ok);
        return FileBytes(out);
    }

    QTemporaryDir dir_;
};

// The tests below compare written strains with the stored readings as they are, for example 3027
// for 3027. That holds only while a box from SetUpBoxes has the factor 1, so a change to the
// fixture's defaults should show here first.
TEST_F(TextExportTest, ReadingsConvertOneToOneInTheFixture) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    EXPECT_EQ(StrainFactor(ctx.BoxTable[0], 3), 1.0f);
}

TEST_F(TextExportTest, HeadLineBytes) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1));
    const QByteArray head = Lines(Export(ctx, Mode::Strain, false)).value(0);
    // 采样时间 in 26 characters, 采样描述 in 16, 测点1..测点10 in 8 each: in GBK the titles
    // stand over the 30-, 20- and 10-byte columns of the value lines.
    QByteArray expected = QByteArray::fromHex("b2c9d1f9cab1bce4") + QByteArray(22, ' ') +
                          QByteArray::fromHex("b2c9d1f9c3e8caf6") + QByteArray(12, ' ');
    for (int i = 1; i <= 10; ++i) {
        // The padding counts characters while the columns count bytes. Point 1 takes 4 bytes of
        // Chinese, 1 digit and 5 blanks, point 10 takes 4, 2 and 4: ten bytes both times.
        const QByteArray number = QByteArray::number(i);
        expected += QByteArray::fromHex("b2e2b5e3") + number +
                    QByteArray(8 - 2 - static_cast<int>(number.size()), ' ');
    }
    EXPECT_EQ(head, expected);
    EXPECT_EQ(head.size(), 30 + 20 + 10 * 10);
}

// No test is stored here: the export of the sample in memory reads the block filled below. One box
// then gives three lines, the head, the box line and the values, without a separator.
TEST_F(TextExportTest, OneValueLineInGbk) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ctx.BoxTable[0].LastPoint = 8;
    ctx.BoxTable[0].Unbalanced[3] = 1;
    SampleBlock& block = ctx.SampleBlocks[0];
    // Month, day, hour, minute and second all have one digit, so a missing leading zero in any of
    // them would show.
    block.SampleTime = ToOleDate(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2)));
    block.SampleNote.setText(QStringLiteral("加载一级"));
    block.Readings.fill(0);
    block.Readings[0] = 123;
    block.Readings[1] = -45;
    block.Readings[2] = kOverflowMark;
    block.Readings[9] = 777;  // beyond the box's last point
    const QList<QByteArray> lines = Lines(Export(ctx, Mode::Strain, false));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QByteArray::fromHex("31bac5b2c9bcafcfe4"));  // 1号采集箱
    // The note is padded to 20 characters, not bytes: four Chinese characters and 16 blanks make
    // 24 bytes, so the cells of this line start at byte 54 instead of 50. Point 3 reads 0 and
    // still says nobalance, and point 9 is blank although it holds 777.
    const QByteArray expected = "2005:03:07 09:05:02" + QByteArray(11, ' ') +
                                QByteArray::fromHex("bcd3d4d8d2bbbcb6") + QByteArray(16, ' ') +
                                "123       -45       overflow  nobalance 0         0         "
                                "0         0         0                   ";
    EXPECT_EQ(lines[2], expected);
}

TEST_F(TextExportTest, EveryLineEndsInCrLf) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 4});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3));
    const QByteArray bytes = Export(ctx, Mode::Strain, true);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts of "\n" and "\r\n" rule out a line feed without its carriage return; the next
    // check rules out the reverse.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));
}

TEST_F(TextExportTest, AllSamplesBoxAfterBox) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 2});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 40));
    const QList<QByteArray> lines = Lines(Export(ctx, Mode::Strain, true));
    // One head line, then for each of the two boxes its own line, 40 samples and a separator: 1 +
    // 2 * 42 = 85. The second box therefore starts at index 43.
    ASSERT_EQ(lines.size(), 85);
    const QByteArray hyphens(28, '-');
    EXPECT_EQ(lines[1], QByteArray::fromHex("31bac5b2c9bcafcfe4"));  // 1号采集箱
    EXPECT_EQ(lines[42], hyphens);
    EXPECT_EQ(lines[43], QByteArray::fromHex("33bac5b2c9bcafcfe4"));  // 3号采集箱
    EXPECT_EQ(lines[84], hyphens);
    // Sample s of box b reads s * 1000 + b * 10 + point: each line belongs to its box
    // and its sample, in sample order.
    for (int s = 1; s <= 40; ++s) {
        for (const auto& [first, box] : {std::pair{1, 0}, std::pair{43, 2}}) {
            const QByteArray& line = lines[first + s];
            EXPECT_TRUE(line.startsWith(ColonTime(s))) << "box " << box << " sample " << s;
            EXPECT_EQ(line.mid(30, 20), ("pass " + QByteArray::number(s)).leftJustified(20));
            EXPECT_EQ(line.mid(50 + 7 * 10, 10).trimmed(),
                      QByteArray::number(s * 1000 + box * 10 + 7));
        }
    }
}

TEST_F(TextExportTest, PointsOutsideTheBoxAreTenBlanks) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ctx.BoxTable[0].FirstPoint = 2;
    ctx.BoxTable[0].LastPoint = 5;
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1));
    const QByteArray line = Lines(Export(ctx, Mode::Strain, false)).value(2);
    // Blank cells keep their width, 30 + 20 + 10 * 10 bytes, so the points inside the box stay in
    // their columns. Both limits are inclusive: points 2 and 5 still have values.
    ASSERT_EQ(line.size(), 150);
    const QByteArray blank(10, ' ');
    for (int j : {0, 1, 6, 7, 8, 9})
        EXPECT_EQ(line.mid(50 + 10 * j, 10), blank) << "point " << j;
    for (int j = 2; j <= 5; ++j)
        EXPECT_EQ(line.mid(50 + 10 * j, 10).trimmed(), QByteArray::number(1000 + j));
}

TEST_F(TextExportTest, NotBalancedComesBeforeOverflowInEveryMode) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    // Point 1 is only unbalanced, point 2 is also overflowed and point 3 only overflowed. Their
    // cells start at bytes 60, 70 and 80, so the middle one decides which mark wins.
    ctx.BoxTable[0].Unbalanced[1] = 1;
    ctx.BoxTable[0].Unbalanced[2] = 1;
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1, [](AppContext& c, int) {
        c.SampleBlocks[0].Readings[2] = kOverflowMark;
        c.SampleBlocks[0].Readings[3] = kOverflowMark;
    }));
    for (Mode mode : {Mode::Strain, Mode::Stress, Mode::Rosettes, Mode::Measured}) {
        const QByteArray line = Lines(Export(ctx, mode, true)).value(2);
        EXPECT_EQ(line.mid(60, 10), "nobalance ");
        EXPECT_EQ(line.mid(70, 10), "nobalance ");  // and overflowed
        EXPECT_EQ(line.mid(80, 10), "overflow  ");
    }
}

TEST_F(TextExportTest, ValuesOfEachMode) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ctx.DotString = QStringLiteral("0.00");
    // Both points checked below take this factor: 1000 * 0.78125 = 781.25 and -47.36 * 0.78125 =
    // -37. Strain is written as a whole number, while the measured mode keeps the two decimals of
    // DotString.
    ctx.BoxTable[0].BridgeMode[0] = 2;  // 0.78125 με per unit
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1, [](AppContext& c, int) {
        c.SampleBlocks[0].Readings[0] = 1000;
        c.SampleBlocks[0].Readings[1] = -47.36f;  // -37 με
    }));
    const struct {
        Mode mode;
        const char* point0;
        const char* point1;
    } cases[] = {
        {Mode::Strain, "781", "-37"},
        {Mode::Stress, "1.6E02", "-7.0E00"},
        {Mode::Rosettes, "781", "-37"},  // the rosette mode writes strains
        {Mode::Measured, "781.25", "-37.00"},
    };
    for (const auto& c : cases) {
        const QByteArray line = Lines(Export(ctx, c.mode, true)).value(2);
        EXPECT_EQ(line.mid(50, 10).trimmed(), c.point0) << static_cast<int>(c.mode);
        EXPECT_EQ(line.mid(60, 10).trimmed(), c.point1) << static_cast<int>(c.mode);
    }
}

TEST_F(TextExportTest, RosetteModeWritesTheStrainFile) {
    AppContext ctx;
    SetUpBoxes(ctx, {1, 5});
    // Box 1 gets a complete rosette of points 1, 2 and 3, so an export that did work out rosettes
    // would have data to differ by.
    ctx.BoxTable[1].RosetteType[0] = 2;
    ctx.BoxTable[1].RosettePoint1[0] = 1;
    ctx.BoxTable[1].RosettePoint2[0] = 2;
    ctx.BoxTable[1].RosettePoint3[0] = 3;
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 5));
    for (bool all : {false, true})
        EXPECT_EQ(Export(ctx, Mode::Rosettes, all, "r.TXT"),
                  Export(ctx, Mode::Strain, all, "s.TXT"));
}

TEST_F(TextExportTest, NotesAreCutAtTwentyCharactersAndKeepTheirBlanks) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2, [](AppContext& c, int n) {
        // The first note has 21 characters, so its final U must go. The second keeps its two
        // leading blanks and gets 14 more behind it.
        c.SampleBlocks[0].SampleNote.setText(n == 1 ? QStringLiteral("ABCDEFGHIJKLMNOPQRSTU")
                                                    : QStringLiteral("  lead"));
    }));
    const QList<QByteArray> lines = Lines(Export(ctx, Mode::Strain, true));
    EXPECT_EQ(lines.value(2).mid(30, 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(lines.value(3).mid(30, 20), "  lead              ");
}

TEST_F(TextExportTest, ProgressAfterEachSampleThenTheEnd) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3));
    QStringList shown;
    ASSERT_EQ(ExportText(ctx, Path("out.TXT"), Mode::Strain, true,
                         [&](const QString& t) { shown.append(t); }),
              ExportStatus::Ok);
    // Two boxes and three samples give three percentages, not six: progress counts samples,
    // whatever the number of boxes. Two thirds is rounded up to 67, and the closing text follows
    // 100%.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("正在处理数据,请等待......33%"),
                                  QStringLiteral("正在处理数据,请等待......67%"),
                                  QStringLiteral("正在处理数据,请等待......100%"),
                                  QStringLiteral("处理文本结束.")}));
}

TEST_F(TextExportTest, TheSampleOnShowStaysInMemory) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 3});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 6));
    int n = 2;
    ASSERT_EQ(ReadSample(ctx, ctx.TestFileName, n), SampleReadStatus::Ok);
    ctx.CurrentSampleNo = 2;
    // A copy, so that the comparison after the export would notice if its walk over the six stored
    // samples had left another one in memory.
    const SampleBlockArray onShow = ctx.SampleBlocks;
    ASSERT_EQ(ExportText(ctx, Path("out.TXT"), Mode::Strain, true), ExportStatus::Ok);
    EXPECT_EQ(ctx.SampleBlocks, onShow);
    // and the first entry exports that sample
    const QList<QByteArray> lines = Lines(Export(ctx, Mode::Strain, false));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith(ColonTime(2)));
    EXPECT_TRUE(lines[4].startsWith(ColonTime(2)));
}

TEST_F(TextExportTest, SampleMissingFromTheFileFailsAndKeepsTheOldExport) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 4));
    const QString out = Path("out.TXT");
    const QByteArray old = Export(ctx, Mode::Strain, true);
    // Samples 1 to 4 still read well, so the failure comes at the very end of the walk, when
    // nearly all the lines could be made. Even then the earlier export must stay as it was.
    ctx.SampleCount = 5;  // one more than the file holds
    QStringList shown;
    EXPECT_EQ(ExportText(ctx, out, Mode::Strain, true, [&](const QString& t) { shown.append(t); }),
              ExportStatus::ReadFailed);
    EXPECT_EQ(FileBytes(out), old);
    EXPECT_FALSE(shown.contains(QStringLiteral("处理文本结束.")));
}

TEST_F(TextExportTest, PlacesThatCannotBeWrittenAreRefused) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2));
    EXPECT_EQ(ExportText(ctx, Path("no/such/folder/out.TXT"), Mode::Strain, true),
              ExportStatus::WriteFailed);
    // The target is an existing folder, which cannot be opened as a file; the case above has no
    // folder to write into.
    EXPECT_EQ(ExportText(ctx, dir_.path(), Mode::Strain, true), ExportStatus::WriteFailed);
}

TEST_F(TextExportTest, AFullDiskKeepsTheOldFile) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 40));
    const QString out = Path("out.TXT");
    // The old file has five lines, well under the limit set below, so it is a complete export that
    // the failing one would replace.
    ASSERT_EQ(ExportText(ctx, out, Mode::Strain, false), ExportStatus::Ok);
    const QByteArray old = FileBytes(out);
    QStringList shown;
    {
        const FileSizeLimit full(4096);  // the 85 lines need about 13 kB
        EXPECT_EQ(
            ExportText(ctx, out, Mode::Strain, true, [&](const QString& t) { shown.append(t); }),
            ExportStatus::WriteFailed);
    }
    EXPECT_EQ(FileBytes(out), old);
    EXPECT_FALSE(shown.contains(QStringLiteral("处理文本结束.")));
    // Hidden files are listed too, so a partly written temporary file left in the folder would
    // fail this check. entryList sorts by name, which fixes the order expected.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"out.TXT", "t.TST"}));
}

TEST_F(TextExportTest, AReadOnlyFileIsNotReplaced) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2));
    const QString locked = Path("locked.TXT");
    {
        QFile f(locked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // Only the file is locked; its folder stays writable. On POSIX systems a rename over the file
    // needs just the folder's permission, so an export that writes elsewhere and then renames has
    // to look at the file's own permission to refuse.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup));
    if (QFileInfo(locked).isWritable()) GTEST_SKIP() << "running as root: nothing is read-only";
    EXPECT_EQ(ExportText(ctx, locked, Mode::Strain, true), ExportStatus::WriteFailed);
    EXPECT_EQ(FileBytes(locked), "keep me");
}

}  // namespace
}  // namespace zt
