// The workbook export, read back from the written .xlsx: sheet names, heads, cell texts,
// the rosette sheets, and that a failure leaves neither half a workbook nor a damaged
// old one.

#include "export/workbook_export.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "export/parallel_runs.h"
#include "export/stored_samples.h"
#include "export/workbook_check.h"
#include "export/workbook_rows.h"
#include "export/workbook_sheets.h"
#include "export_fixture.h"
#include "xlsx_read_back.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

// Only the last extension after the last separator is replaced: "run.1.DOC" keeps ".1", and the
// dot in "my.dir" belongs to a folder. A name that merely begins with a dot, ".run", counts as
// having no extension, and a backslash separates folders as a slash does.
TEST(WorkbookPathTest, TheExtensionBecomesXlsx) {
    const struct {
        const char* chosen;
        const char* workbook;
    } cases[] = {
        {"/data/run.txt", "/data/run.xlsx"},
        {"/data/run.TXT", "/data/run.xlsx"},
        {"/data/run", "/data/run.xlsx"},
        {"/data/run.xls", "/data/run.xlsx"},
        {"/data/run.xlsx", "/data/run.xlsx"},
        {"/data/run.1.DOC", "/data/run.1.xlsx"},
        {"/data/my.dir/run", "/data/my.dir/run.xlsx"},
        {"/data/.run", "/data/.run.xlsx"},
        {"C:\\old.dir\\run", "C:\\old.dir\\run.xlsx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbookPath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.workbook))
            << c.chosen;
}

class WorkbookExportTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Asks for "out.TXT" but reads "out.xlsx", so each use also passes through the change of
    // extension. EXPECT is used because ASSERT needs a void function. An unreadable workbook comes
    // back as an empty list, so callers check the size before indexing or use at(0), which throws
    // instead of reading past the end.
    std::vector<SheetCells> Export(const AppContext& ctx, Mode mode) {
        EXPECT_EQ(ExportSpreadsheet(ctx, Path("out.TXT"), mode), ExportStatus::Ok);
        return ReadWorkbook(Path("out.xlsx")).value_or(std::vector<SheetCells>{});
    }
    // Hidden files are listed too, so a temporary file left beside the workbook would show up.
    // Folders are left out.
    QStringList Entries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir_;
};

QStringList Strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

TEST_F(WorkbookExportTest, PointSheetsNamesHeadsAndRows) {
    AppContext ctx;
    // Box numbers count from 0 here and from 1 in the workbook: boxes 0 and 2 become the sheets of
    // machines 1 and 3.
    SetUpBoxes(ctx, {0, 2});
    BoxParams& box3 = ctx.BoxTable[2];
    // Points are indexed from 0 as well: 1 to 6 are the points headed 2 to 7. Switches 2 and 3
    // take out points 3 and 4, and Unbalanced[5] marks point 6, which stands in column 5 because
    // the switched-off points leave no gap.
    box3.FirstPoint = 1;
    box3.LastPoint = 6;
    box3.DisplaySwitch[2] = 1;
    box3.DisplaySwitch[3] = 1;
    box3.Unbalanced[5] = 1;
    // The callback changes a sample before it is stored, and n counts from 1. Sample 2 lands in
    // row 3, below the head, and reading 4 is point 5, so the overflow is expected at row 3,
    // column 4.
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3, [](AppContext& c, int n) {
        if (n == 2) c.SampleBlocks[2].Readings[4] = kOverflowMark;
    }));
    const std::vector<SheetCells> sheets = Export(ctx, Mode::Strain);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("1号机箱"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("3号机箱"));
    EXPECT_EQ(sheets[0].Row(1), Strings({"采样时间", "试验状态", " 1- 1", " 1- 2", " 1- 3", " 1- 4",
                                         " 1- 5", " 1- 6", " 1- 7", " 1- 8", " 1- 9", " 1- 10"}));
    // Points 3 and 4 are switched off; points 2, 5, 6, 7 remain.
    EXPECT_EQ(sheets[1].Row(1),
              Strings({"采样时间", "试验状态", " 3- 2", " 3- 5", " 3- 6", " 3- 7"}));
    // One head and three samples make four rows. The two sheets have the same count although their
    // columns differ.
    for (const SheetCells& sheet : sheets)
        EXPECT_EQ(sheet.RowCount(), 4) << sheet.name.toStdString();
    EXPECT_EQ(sheets[0].Row(2).mid(0, 3),
              Strings({"2025/12/9 12:01:00", "pass 1               ", "1000"}));
    // The expected values follow 1000 * sample + 10 * box + point, with box and point from 0:
    // sample 1, box 2, point 1 gives 1000 + 20 + 1 = 1021. A value from a wrong box, point or
    // sample therefore shows in its digits.
    EXPECT_EQ(sheets[1].Row(2), Strings({"2025/12/9 12:01:00", "pass 1               ", "1021",
                                         "1024", "nobalance", "1026"}));
    EXPECT_EQ(sheets[1].Row(3), Strings({"2025/12/9 12:02:00", "pass 2               ", "2021",
                                         "overflow", "nobalance", "2026"}));
    // Times and values are numbers a spreadsheet computes with; the rest are texts.
    EXPECT_EQ(sheets[1].numbers.value({2, 3}), 1021);
    EXPECT_EQ(sheets[1].formats.value({2, 3}), QStringLiteral("0"));
    // Dates are serial days: 46000.5 is noon on 2025-12-09, and sample 2 is two minutes later, 2 /
    // 1440 of a day. The tolerance of 1e-9 days is far below a second.
    EXPECT_NEAR(sheets[1].numbers.value({3, 1}), 46000.5 + 2 / 1440.0, 1e-9);
    for (const int col : {1, 3, 6})
        EXPECT_TRUE(sheets[1].IsNumber(2, col)) << col;
    for (const int col : {2, 5})
        EXPECT_FALSE(sheets[1].IsNumber(2, col)) << col;
    EXPECT_FALSE(sheets[1].IsNumber(3, 4));  // overflow
}

TEST_F(WorkbookExportTest, StressAndMeasuredSheetsCarryTheirModeTexts) {
    AppContext ctx;
    SetUpBoxes(ctx, {4});
    ctx.DotString = QStringLiteral("0.0");
    ctx.BoxTable[4].LastPoint = 1;
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1, [](AppContext& c, int) {
        c.SampleBlocks[4].Readings[0] = 100;
        c.SampleBlocks[4].Readings[1] = -37;
    }));
    // mid(2) drops the time and state columns. 100 becomes 20, a factor of 0.2, which would make
    // -37 into -7.4; the text is "-7.0E00", so the fraction is gone before the exponent form is
    // made.
    EXPECT_EQ(Export(ctx, Mode::Stress).at(0).Row(2).mid(2), Strings({"2.0E01", "-7.0E00"}));
    EXPECT_EQ(Export(ctx, Mode::Measured).at(0).Row(2).mid(2), Strings({"100.0", "-37.0"}));
}

// Each value cell is a number whose format shows what the text export writes for it,
// read back through the format as a spreadsheet would show it.
TEST_F(WorkbookExportTest, ValueCellsAreNumbersShownAsTheirTexts) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    BoxParams& box = ctx.BoxTable[0];
    box.BridgeMode[0] = 1;
    box.Correction[4] = 0.001f;  // small measured values
    // Chosen for the edges of the formats: at the stress factor of 0.2, 4980 gives 996 and 499975
    // gives 99995, whose mantissas round up to 10.0; 12345.6f has no exact binary form, and -0.4f
    // rounds to a zero that must lose its sign.
    const std::array<float, kBoxPoints> readings = {100,    -37,  0,  4980,     -4980,
                                                    499975, 1234, -1, 12345.6f, -0.4f};
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1, [&](AppContext& c, int) {
        std::copy(readings.begin(), readings.end(), c.SampleBlocks[0].Readings.begin());
    }));
    const struct {
        Mode mode;
        const char* dotString;
        std::vector<int> textCells;  // points whose cell stays a text
    } cases[] = {
        {Mode::Strain, "0", {}},
        {Mode::Stress, "0", {}},  // 996 and 99995 keep "10.0E02", "10.0E04"
        {Mode::Measured, "0.00", {}},
        {Mode::Measured, "0", {}},  // -0.4 shows 0, not -0
        {Mode::Measured, "0.0###", {}},
        {Mode::Measured, "0.0 mm", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // no digit pattern
    };
    for (const auto& c : cases) {
        ctx.DotString = QString::fromUtf8(c.dotString);
        const std::vector<SheetCells> sheets = Export(ctx, c.mode);
        ASSERT_EQ(sheets.size(), 1u);
        for (int p = 0; p < kBoxPoints; ++p) {
            // The wanted text is made from the blocks left in ctx, which hold the readings of the
            // sample stored last. The test stores a single sample so that these are the ones in
            // row 2; with more samples the comparison would need the matching row.
            const QString text =
                MakePointText(box, ctx.SampleBlocks[0], p, c.mode, ctx.DotString).ExportText();
            const bool isText =
                std::find(c.textCells.begin(), c.textCells.end(), p) != c.textCells.end();
            EXPECT_EQ(sheets[0].At(2, 3 + p), text)
                << "mode " << static_cast<int>(c.mode) << ", " << c.dotString << ", point " << p;
            // Checked apart from the text, since a cell written as plain text would pass the
            // comparison above just as well.
            EXPECT_EQ(sheets[0].IsNumber(2, 3 + p), !isText) << c.dotString << ", point " << p;
        }
    }
    // The number is the value in full, not its text.
    ctx.DotString = QStringLiteral("0.00");
    const SheetCells measured = Export(ctx, Mode::Measured).at(0);
    // Compared exactly: widening 12345.6f directly would give 12345.599609375, so this holds only
    // if the number is taken from the float's short decimal form. Point 8 stands in column 3 + 8 =
    // 11.
    EXPECT_EQ(measured.numbers.value({2, 11}), 12345.6);  // the float's shortest digits
    EXPECT_EQ(measured.formats.value({2, 11}), QStringLiteral("0.00"));
    const SheetCells stress = Export(ctx, Mode::Stress).at(0);
    EXPECT_EQ(stress.numbers.value({2, 6}), 996);
    // 996 is 9.96E02, and one decimal turns the mantissa into 10.0 without raising the exponent. A
    // spreadsheet's own exponent format would show 1.0E03, so the format carries the wanted text
    // as a quoted literal while the cell keeps the number 996.
    EXPECT_EQ(stress.formats.value({2, 6}), QStringLiteral("\"10.0E02\""));
    EXPECT_EQ(stress.formats.value({2, 3}), QStringLiteral("0.0E-00"));
}

TEST_F(WorkbookExportTest, RosetteSheets) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1});
    BoxParams& b = ctx.BoxTable[0];
    // The points of a rosette count from 1, with 0 for a place not used: {5, 6, 0} reads
    // Readings[4] and Readings[5]. The groups 0, 3 and 5 leave gaps, which the sheet closes: the
    // head shows three groups side by side in the order of their index.
    const auto define = [&b](int k, int type, std::array<int16_t, 3> points) {
        DefineRosette(b, k, type, points);
    };
    define(0, 2, {1, 2, 3});
    define(3, 1, {5, 6, 0});
    define(5, 3, {8, 9, 10});
    // The sample number is ignored, so both samples hold the same readings and the two rows differ
    // in nothing but their time.
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2, [](AppContext& c, int) {
        auto& r = c.SampleBlocks[0].Readings;
        r[0] = 100, r[1] = 50, r[2] = -100;  // 三片直角
        r[4] = 300, r[5] = -100;             // 两片直角
        r[7] = kOverflowMark;                // makes the 等 角 形 rosette invalid
    }));
    const std::vector<SheetCells> sheets = Export(ctx, Mode::Rosettes);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("1号机箱"));
    const QStringList values =
        Strings({"ε1(με)", "ε2(με)", "σ1(MPa)", "σ2(MPa)", "τ_Max(MPa)", "ψ(°)"});
    EXPECT_EQ(sheets[0].Row(1), QStringList{QStringLiteral("采样时间")}
                                    << QStringLiteral("三片直角") << values
                                    << QStringLiteral("两片直角") << values
                                    << QStringLiteral("等 角 形") << values);
    // For the readings 100, 50, -100 the mean of the outer two is 0 and the radius is sqrt(100² +
    // 50²) = 111.80, hence 112 and -112; the angle is half of atan(50 / 100), 13.28. The expected
    // list stops at -3.47 because the empty cells after the last filled one are not part of Row.
    for (int row : {2, 3}) {
        // The name column stays empty; type 1 has no shear and no angle; the invalid
        // rosette leaves all six values empty.
        EXPECT_EQ(sheets[0].Row(row), (QStringList{row == 2 ? QStringLiteral("2025-12-09 12:01:00")
                                                            : QStringLiteral("2025-12-09 12:02:00")}
                                       << Strings({"", "112", "-112", "17.47", "-17.47", "17.47",
                                                   "13.28", "", "300", "-100", "59.03", "-3.47"})));
        EXPECT_TRUE(sheets[0].IsNumber(row, 1));
        EXPECT_EQ(sheets[0].formats.value({row, 1}), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
        const QStringList formats = {"#0", "#0", "#0.0#", "#0.0#", "#0.0#", "0.0#"};
        // Column 1 is the time and column 2 the empty name column of the first rosette, so its six
        // values begin at column 3.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(sheets[0].formats.value({row, 3 + i}), formats[i]) << i;
        EXPECT_NEAR(sheets[0].numbers.value({row, 3}), 111.8034, 1e-4);  // shown 112
    }
    EXPECT_EQ(sheets[0].RowCount(), 3);
    EXPECT_EQ(sheets[1].name, QStringLiteral("2号机箱"));
    // A box without rosettes still gets its sheet, without even a head, so that the sheets keep
    // matching the boxes.
    EXPECT_TRUE(sheets[1].cells.isEmpty());
}

TEST_F(WorkbookExportTest, ProgressAfterEachSample) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3));
    QStringList shown;
    ASSERT_EQ(ExportSpreadsheet(ctx, Path("out"), Mode::Strain,
                                [&](const QString& t) { shown.append(t); }),
              ExportStatus::Ok);
    // Percentages are rounded to the nearest whole: 2 of 3 is 66.7 and shows 67, where cutting off
    // would show 66. Three samples give three messages although two boxes are written.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("正在处理数据,请等待......33%"),
                                  QStringLiteral("正在处理数据,请等待......67%"),
                                  QStringLiteral("正在处理数据,请等待......100%")}));
    EXPECT_TRUE(QFileInfo::exists(Path("out.xlsx")));
}

TEST_F(WorkbookExportTest, AnExistingWorkbookIsReplaced) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 2));
    ASSERT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), Mode::Strain), ExportStatus::Ok);
    // The box settings come from ctx, not from the stored file, so the second workbook is narrower
    // than the first: time, state and one point make three columns. Anything left of the old
    // workbook would show as a wider head.
    ctx.BoxTable[0].LastPoint = 0;
    const std::vector<SheetCells> sheets = Export(ctx, Mode::Strain);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Row(1).size(), 3);
    EXPECT_EQ(Entries(), (QStringList{"out.xlsx", "t.TST"}));
}

TEST_F(WorkbookExportTest, FailuresLeaveNothingHalfWritten) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 4));
    ASSERT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), Mode::Strain), ExportStatus::Ok);
    const QByteArray good = FileBytes(Path("out.xlsx"));

    // The missing sample is noticed only after four were read, when the export is well under way,
    // so the old workbook must not be touched before the new one is complete.
    ctx.SampleCount = 5;  // one more than the file holds
    EXPECT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), Mode::Strain), ExportStatus::ReadFailed);
    EXPECT_EQ(FileBytes(Path("out.xlsx")), good);
    // Set back first, so that the next two exports can fail on writing alone and not on reading.
    ctx.SampleCount = 4;
    EXPECT_EQ(ExportSpreadsheet(ctx, Path("missing/out.xlsx"), Mode::Strain),
              ExportStatus::WriteFailed);
    // "taken.txt" becomes "taken.xlsx", where a folder already stands, so the finished workbook
    // cannot take that name. Entries leaves folders out, which is why "taken.xlsx" is not in the
    // list below.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("taken.xlsx")));
    EXPECT_EQ(ExportSpreadsheet(ctx, Path("taken.txt"), Mode::Strain), ExportStatus::WriteFailed);
    EXPECT_EQ(Entries(), (QStringList{"out.xlsx", "t.TST"}));
}

// The files of the folder this process holds open, removed ones among them: a sheet's
// scratch file left open holds its room on the disk and a descriptor for as long as the
// program runs, one more with every export.
int FilesHeldOpenIn(const QString& folder) {
    int held = 0;
    // Each entry is a link to the open file. For a removed file the link's target no longer
    // exists, and QDir::System is what keeps such links in the listing. The target still begins
    // with the folder's path, so the file is counted; the added slash keeps out a neighbour whose
    // name merely begins the same.
    QDirIterator fds(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (fds.hasNext())
        if (QFileInfo(fds.next()).symLinkTarget().startsWith(folder + QLatin1Char('/'))) ++held;
    return held;
}

TEST_F(WorkbookExportTest, AnExportKeepsNoFileOpen) {
    const struct {
        const char* what;
        Mode mode;
        int claimedSamples;
        ExportStatus status;
    } cases[] = {
        // The sheets are there, a row is not.
        {"a sample more than the file holds", Mode::Strain, 5, ExportStatus::ReadFailed},
        // Boxes without rosettes get sheets without a cell.
        {"rosette sheets of boxes without rosettes", Mode::Rosettes, 4, ExportStatus::Ok},
    };
    for (const auto& c : cases) {
        AppContext ctx;
        SetUpBoxes(ctx, {0, 3, 7});
        ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 4));
        ctx.SampleCount = static_cast<int16_t>(c.claimedSamples);
        // Repeated because what one export leaves open adds up with the next. The status must also
        // be the same each time, so a failed export may not spoil the following one.
        for (int attempt = 0; attempt < 3; ++attempt)
            EXPECT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), c.mode), c.status) << c.what;
        EXPECT_EQ(FilesHeldOpenIn(dir_.path()), 0) << c.what;
        if (c.status == ExportStatus::Ok) {
            const auto sheets = ReadWorkbook(Path("out.xlsx"));
            EXPECT_EQ(sheets ? sheets->size() : 0U, 3U) << c.what;
        }
        // After the failed exports there is no workbook to remove, so the result is not looked at.
        // The list below then shows whether anything else was left behind.
        QFile::remove(Path("out.xlsx"));
        EXPECT_EQ(Entries(), (QStringList{"t.TST"})) << c.what;
    }
}

TEST_F(WorkbookExportTest, AFullDiskKeepsTheOldWorkbook) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 1});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 1));
    ASSERT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), Mode::Strain), ExportStatus::Ok);
    const QByteArray good = FileBytes(Path("out.xlsx"));
    // Stored before the limit is set, since the limit would hold for this file too. With 300
    // samples instead of one, the new workbook outgrows the old one by more than the 1024 bytes
    // allowed.
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 300));
    {
        const FileSizeLimit full(static_cast<rlim_t>(good.size()) + 1024);
        EXPECT_EQ(ExportSpreadsheet(ctx, Path("out.xlsx"), Mode::Strain),
                  ExportStatus::WriteFailed);
    }
    EXPECT_EQ(FileBytes(Path("out.xlsx")), good);
    EXPECT_EQ(Entries(), (QStringList{"out.xlsx", "t.TST"}));
}

// Keeps the rows FillSheets hands over, sheet by sheet; refuses row `refused` of the last
// sheet.
class SheetRecorder final : public WorkbookSink {
  public:
    // Rows count from 0, the head, so the default of -1 matches no row and nothing is refused.
    explicit SheetRecorder(int refused = -1) : refused_(refused) {}
    bool AddSheet(const QString& name, bool) override {
        names.append(name);
        rows.emplace_back();
        return true;
    }
    bool WriteRow(size_t sheet, int row, const WorkbookRow& cells) override {
        // Refuses before recording, so the refused row is not among the kept ones. The last sheet
        // is the latest one added, which assumes that all sheets are added before rows are
        // written.
        if (sheet + 1 == rows.size() && row == refused_) return false;
        rows[sheet].push_back({row, cells});
        return true;
    }

    QStringList names;
    std::vector<std::vector<std::pair<int, WorkbookRow>>> rows;

  private:
    int refused_;
};

void ExpectSameCells(const WorkbookRow& got, const WorkbookRow& wanted, int sample) {
    // The sizes must agree before the loop indexes both rows. A failed ASSERT leaves only this
    // function; the caller goes on with its next row.
    ASSERT_EQ(got.size(), wanted.size()) << "sample " << sample;
    for (size_t c = 0; c < got.size(); ++c) {
        EXPECT_EQ(got[c].text, wanted[c].text) << "sample " << sample << ", column " << c;
        EXPECT_EQ(got[c].format, wanted[c].format) << "sample " << sample << ", column " << c;
        EXPECT_EQ(got[c].number, wanted[c].number) << "sample " << sample << ", column " << c;
    }
}

TEST_F(WorkbookExportTest, TheSheetsGetEverySampleInTheFilesOrder) {
    AppContext ctx;
    SetUpBoxes(ctx, {0, 3});
    // A rosette sheet with its groups (box 0) beside one without (box 3).
    DefineRosette(ctx.BoxTable[0], 0, 2, {1, 2, 3});
    // Made on several workers wherever the machine has them, with more runs than the
    // workers' slots: rows are made again into the rows of a run taken before.
    ASSERT_TRUE(
        StoreTest(ctx, Path("t.TST"), (kSlotsPerWorker * kMaxExportWorkers + 1) * kSampleRun - 7));
    for (const Mode mode : {Mode::Strain, Mode::Stress, Mode::Measured, Mode::Rosettes}) {
        SheetRecorder sheets;
        ASSERT_EQ(FillSheets(ctx, sheets, mode), ExportStatus::Ok);
        EXPECT_EQ(sheets.names, (QStringList{SheetName(0, TranslatedSheetWords()),
                                             SheetName(3, TranslatedSheetWords())}));
        ASSERT_EQ(sheets.rows.size(), 2u);
        // The rows as made one sample after another on this thread.
        const StatusSink silent;
        ProgressReporter progress(silent, ctx.SampleCount);
        // `first` counts samples from 1, and entry 0 of each sheet is the head, so sample n is
        // entry n. The blocks lie sample by sample with one block for each of the two boxes: s = 2
        // and i = 1 is block 2 * 2 + 1 = 5.
        const auto compare = [&](int first, int count, const std::vector<SampleBlock>& blocks) {
            for (int s = 0; s < count; ++s)
                for (size_t i = 0; i < 2; ++i) {
                    const int box = WorkingBox(ctx, static_cast<int>(i));
                    const auto& [row, cells] = sheets.rows[i][static_cast<size_t>(first + s)];
                    EXPECT_EQ(row, first + s);
                    ExpectSameCells(
                        cells,
                        SheetRow(box, ctx.BoxTable[static_cast<size_t>(box)],
                                 blocks[static_cast<size_t>(s) * 2 + i], mode, ctx.DotString),
                        first + s);
                }
            return ExportStatus::Ok;
        };
        // Has to come before the comparison, which indexes the recorded rows without a check of
        // its own.
        for (const auto& sheet : sheets.rows) {
            ASSERT_EQ(sheet.size(), static_cast<size_t>(ctx.SampleCount + 1));
            EXPECT_EQ(sheet[0].first, 0);  // the head
        }
        EXPECT_EQ(ForEachStoredRun(ctx, compare, progress), ExportStatus::Ok);
    }
}

// The device form reads what the path form reads: the same sheets and rows from a buffer
// of the file, and the same failure where the file ends inside a sample.
TEST_F(WorkbookExportTest, TheSheetsFromABufferAreThoseFromThePath) {
    AppContext ctx;
    SetUpBoxes(ctx, {1, 2});
    // Three samples more than one run, so the cut file fails in the second run, after a whole run
    // could be read.
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), kSampleRun + 3));
    const QByteArray whole = FileBytes(Path("t.TST"));
    const struct {
        const char* why;
        QByteArray bytes;
        ExportStatus status;
    } cases[] = {
        {"the whole file", whole, ExportStatus::Ok},
        {"cut inside the last sample", whole.left(whole.size() - 5), ExportStatus::ReadFailed}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(Path("t.TST"), c.bytes));
        for (const Mode mode : {Mode::Strain, Mode::Rosettes}) {
            SheetRecorder byPath;
            EXPECT_EQ(FillSheets(ctx, byPath, mode), c.status) << c.why;
            // QBuffer needs bytes it may change, and the case is const, so each mode gets a copy
            // and a new buffer that starts at its first byte.
            QByteArray bytes = c.bytes;
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            SheetRecorder byBuffer;
            AppContext noPath = ctx;  // the buffer alone is read
            noPath.TestFileName = Path("none.TST");
            EXPECT_EQ(FillSheets(noPath, buffer, byBuffer, mode), c.status) << c.why;
            EXPECT_EQ(byBuffer.names, byPath.names) << c.why;
            // Compared for the cut file as well: both forms must hand over the same rows before
            // they fail, not just return the same status.
            ASSERT_EQ(byBuffer.rows.size(), byPath.rows.size()) << c.why;
            for (size_t i = 0; i < byPath.rows.size(); ++i) {
                ASSERT_EQ(byBuffer.rows[i].size(), byPath.rows[i].size()) << c.why;
                for (size_t r = 0; r < byPath.rows[i].size(); ++r) {
                    EXPECT_EQ(byBuffer.rows[i][r].first, byPath.rows[i][r].first) << c.why;
                    ExpectSameCells(byBuffer.rows[i][r].second, byPath.rows[i][r].second,
                                    static_cast<int>(r));
                }
            }
        }
    }
}

TEST_F(WorkbookExportTest, ARefusedRowEndsTheSheets) {
    AppContext ctx;
    SetUpBoxes(ctx, {1});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 3 * kSampleRun));
    // The head, the first sample, and a row in the third run, where earlier runs have already been
    // written. As rows count from 0, refusing row n leaves exactly n rows, 0 to n - 1.
    for (const int refused : {0, 1, 2 * kSampleRun + 5}) {
        SheetRecorder sheets(refused);
        EXPECT_EQ(FillSheets(ctx, sheets, Mode::Strain), ExportStatus::WriteFailed) << refused;
        ASSERT_EQ(sheets.rows.size(), 1u);
        // Nothing after the refused row reaches the sheet.
        EXPECT_EQ(sheets.rows[0].size(), static_cast<size_t>(refused)) << refused;
    }
}

// Two sheets of 200 000 numbers: megabytes of XML, which the read-back shares out among
// readers on threads of their own.
bool WriteLargeWorkbook(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // The first option is libxlsxwriter's constant memory mode, which writes out each row once a
    // later one begins. Cells must then come in row order, so the row loop is the outer one.
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_FALSE};
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    bool ok = book != nullptr;
    for (int s = 0; ok && s < 2; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (lxw_row_t r = 0; ok && r < 20000; ++r)
            for (lxw_col_t c = 0; ok && c < 10; ++c)
                ok = worksheet_write_number(sheet, r, c, r + c / 8.0, nullptr) == LXW_NO_ERROR;
    }
    // Closing also frees the book, so it runs even after a failed write, and `ok` is asked last
    // for that reason. Without a book nothing is closed.
    return book && workbook_close(book) == LXW_NO_ERROR && ok;
}

TEST_F(WorkbookExportTest, AWorkbookReadsBackOnlyWhenWhole) {
    AppContext ctx;
    SetUpBoxes(ctx, {0});
    ASSERT_TRUE(StoreTest(ctx, Path("t.TST"), 20));
    ASSERT_EQ(ExportSpreadsheet(ctx, Path("small.xlsx"), Mode::Strain), ExportStatus::Ok);
    ASSERT_TRUE(WriteLargeWorkbook(Path("large.xlsx")));
    const struct {
        const char* workbook;
        const char* damagedMember;
    } cases[] = {{"small.xlsx", "xl/worksheets/sheet1.xml"},
                 {"large.xlsx", "xl/worksheets/sheet1.xml"},
                 {"large.xlsx", "xl/worksheets/sheet2.xml"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(WorkbookReadsBack(Path(c.workbook))) << c.workbook;
        const QByteArray good = FileBytes(Path(c.workbook));
        // The end of a zip archive holds its directory, so a file 100 bytes short has lost the
        // part from which its members are found.
        ASSERT_TRUE(WriteBytes(Path("cut.xlsx"), good.left(good.size() - 100)));
        EXPECT_FALSE(WorkbookReadsBack(Path("cut.xlsx"))) << c.workbook;
        QByteArray flipped = good;
        // The member's name stands first in the header before its data. The name is 24 bytes long,
        // so 100 bytes from its start lies past the header, in the packed data. The XOR changes
        // the byte whatever its value, and the archive's directory stays whole, so only reading
        // the member itself can reveal the damage.
        flipped[good.indexOf(c.damagedMember) + 100] ^= 0x55;  // inside its data
        ASSERT_TRUE(WriteBytes(Path("flipped.xlsx"), flipped));
        EXPECT_FALSE(WorkbookReadsBack(Path("flipped.xlsx")))
            << c.workbook << ", " << c.damagedMember;
    }
    // Three more kinds of refusal: a file that is no archive, a file without a byte, and a path
    // where there is no file. Each must give false.
    EXPECT_FALSE(WorkbookReadsBack(Path("t.TST")));
    ASSERT_TRUE(WriteBytes(Path("empty.xlsx"), {}));
    EXPECT_FALSE(WorkbookReadsBack(Path("empty.xlsx")));
    EXPECT_FALSE(WorkbookReadsBack(Path("none.xlsx")));
}

}  // namespace
}  // namespace zt
