// zt4610-tool export run as a program: the same bytes as the exports the menu calls, the
// default names, and clear refusals with their exit codes.

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "export/csv_export.h"
#include "export/text_export.h"
#include "export/workbook_export.h"
#include "export_fixture.h"
#include "xlsx_read_back.h"

namespace zt {
namespace {

using namespace zt::testing;
using Mode = DisplayModeCode;

using Result = ToolRun;

// Puts the subcommand in front, so a case lists just the arguments after it. The result carries
// the exit code and what the tool wrote to its two output streams.
Result Tool(const QStringList& args) {
    return RunTool(QStringList{QStringLiteral("export")} + args);
}

// The stored file is all the tool gets to see of the test, while ctx_ keeps the same settings in
// memory for the exports called in-process. Each test compares the two sides or checks what the
// tool reports.
class ExportToolTest : public ::testing::Test {
  protected:
    // The order matters: SetUpBoxes puts back default records and balances every point, so the
    // rosette and the unbalanced point come after it, and both come before StoreTest, which writes
    // the header first.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        test_ = Path("run.TST");
        SetUpBoxes(ctx_, {0, 4, 15});
        ctx_.BoxTable[4].RosetteType[2] = 3;
        ctx_.BoxTable[4].RosettePoint1[2] = 1;
        ctx_.BoxTable[4].RosettePoint2[2] = 2;
        ctx_.BoxTable[4].RosettePoint3[2] = 3;
        ctx_.BoxTable[15].Unbalanced[6] = 1;
        // The hook runs after FillPass has filled a pass and before it is stored, so these values
        // replace the generated ones. FillPass gives whole numbers; 12.345 * n gives 12.345, 24.69
        // and 37.035, so the number of decimals shows in the text.
        ASSERT_TRUE(StoreTest(ctx_, test_, 3, [](AppContext& c, int n) {
            c.SampleBlocks[4].SampleNote.setText(QStringLiteral("加载-%1").arg(n));
            c.SampleBlocks[0].Readings[2] = kOverflowMark;
            c.SampleBlocks[15].Readings[3] = 12.345f * static_cast<float>(n);
        }));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Each test gets a new folder, removed with its contents at the end, so an output found in it
    // was made by that test.
    QTemporaryDir dir_;
    AppContext ctx_;
    QString test_;
};

// Cases without --mode or --decimals pin the tool's defaults: strain, and no decimals.
TEST_F(ExportToolTest, TextIsByteForByteWhatTheMenuWrites) {
    const struct {
        QStringList args;
        Mode mode;
        const char* dotString;
        int sample;  // 0: all
    } cases[] = {
        {{"--format", "text"}, Mode::Strain, "0", 0},
        {{"--format", "text", "--mode", "stress"}, Mode::Stress, "0", 0},
        {{"--format", "text", "--mode", "rosette"}, Mode::Rosettes, "0", 0},
        {{"--mode", "measured", "--decimals", "2", "--format", "text"}, Mode::Measured, "0.00", 0},
        {{"--format", "text", "--sample", "2", "--mode", "measured", "--decimals", "3"},
         Mode::Measured,
         "0.000",
         2},
    };
    for (const auto& c : cases) {
        const Result r = Tool(QStringList{test_, "-o", Path("tool.TXT")} + c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // A copy for each case, so that neither its DotString nor the sample read into it reaches
        // the next one.
        AppContext menu = ctx_;
        menu.DotString = QString::fromLatin1(c.dotString);
        // An export of all passes has the last one, 3, as the sample on show, as StoreTest leaves
        // it. With --sample 2, pass 2 is read and the false flag below exports that one alone.
        int n = c.sample > 0 ? c.sample : 3;
        ASSERT_EQ(ReadSample(menu, test_, n), SampleReadStatus::Ok);
        ASSERT_EQ(ExportText(menu, Path("menu.TXT"), c.mode, c.sample == 0), ExportStatus::Ok);
        EXPECT_EQ(FileBytes(Path("tool.TXT")), FileBytes(Path("menu.TXT")))
            << c.args.join(' ').toStdString();
    }
}

TEST_F(ExportToolTest, CsvIsByteForByteWhatTheMenuWrites) {
    const struct {
        QStringList args;
        Mode mode;
        bool all;
    } cases[] = {
        {{}, Mode::Strain, true},
        {{"--mode", "rosette"}, Mode::Rosettes, true},
        {{"--mode", "stress", "--sample", "2"}, Mode::Stress, false},
    };
    for (const auto& c : cases) {
        // No -o here: the output takes the test's name with .csv, and its path is what the tool
        // prints.
        const Result r = Tool(QStringList{test_, "--format", "csv"} + c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), Path("run.csv"));
        AppContext menu = ctx_;
        int n = c.all ? 3 : 2;
        ASSERT_EQ(ReadSample(menu, test_, n), SampleReadStatus::Ok);
        // The copy still holds 3 from StoreTest, so for --sample 2 the number has to be set to the
        // pass just read.
        menu.CurrentSampleNo = n;
        ASSERT_EQ(ExportCsv(menu, Path("menu.csv"), c.mode, c.all), ExportStatus::Ok);
        EXPECT_EQ(FileBytes(Path("run.csv")), FileBytes(Path("menu.csv")))
            << c.args.join(' ').toStdString();
    }
}

// Under a file size limit the write fails like on a full disk and says so; the tool is
// not killed by the signal the limit sends.
TEST_F(ExportToolTest, AFileSizeLimitIsReportedNotFatal) {
    QProcess p;
    // The shell sets the limit and the tool inherits it. Through exec the tool takes the shell's
    // place, so the exit status below is its own; $0, $1 and $2 are the tool, the test and the
    // output.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("ulimit -f 2; exec \"$0\" export \"$1\" --format "
                            "text -o \"$2\""),
             QStringLiteral(ZT_TOOL_PATH), test_, Path("limited.TXT")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // A tool ended by the signal would give CrashExit here.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(
        QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("limited.TXT")));
    // The failed export leaves no cut-off file under the target's name.
    EXPECT_FALSE(QFileInfo::exists(Path("limited.TXT")));
}

TEST_F(ExportToolTest, OutputsDefaultToTheTestFileName) {
    Result r = Tool({test_, "--format", "text"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), Path("run.TXT"));
    // One line for the file and five for each of the three passes, 16 in all.
    EXPECT_EQ(Lines(FileBytes(Path("run.TXT"))).size(), 1 + 3 * 5);

    r = Tool({test_, "--format", "xlsx", "--mode", "rosette"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), Path("run.xlsx"));
    ASSERT_EQ(ExportSpreadsheet(ctx_, Path("menu.xls"), Mode::Rosettes), ExportStatus::Ok);
    const auto tool = ReadWorkbook(Path("run.xlsx"));
    const auto menu = ReadWorkbook(Path("menu.xlsx"));
    ASSERT_TRUE(tool && menu);
    ASSERT_EQ(tool->size(), 3u);
    // Workbooks are compared by sheet names and cells as read back, not by their bytes.
    for (size_t i = 0; i < tool->size(); ++i) {
        EXPECT_EQ((*tool)[i].name, (*menu)[i].name);
        EXPECT_EQ((*tool)[i].cells, (*menu)[i].cells);
    }
    // -o names the workbook as the menu's dialog does
    r = Tool({test_, "--format", "xlsx", "-o", Path("book.txt")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(QFileInfo::exists(Path("book.xlsx")));
}

TEST_F(ExportToolTest, RefusalsAndTheirExitCodes) {
    {
        // The inner block closes the file, which flushes its bytes before the tool reads it.
        QFile f(Path("foreign.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a test file");
    }
    // Code 2 stands for bad arguments and for files that cannot be opened or written; code 1 for
    // an existing input that does not hold what was asked, such as sample 4 of 3.
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{Path("missing.TST"), "--format", "text"}, 2},
        {{test_}, 2},                                          // no format
        {{test_, "--format", "json"}, 2},                      //
        {{test_, "--format", "text", "--mode", "volts"}, 2},   //
        {{test_, "--format", "text", "--decimals", "-1"}, 2},  //
        {{test_, "--format", "text", "--sample", "0"}, 2},     //
        {{test_, "--format", "xlsx", "--sample", "1"}, 2},     // a workbook holds all
        {{test_, "--format", "text", "-o", test_}, 2},         // never over the test file
        {{test_, "--format", "csv", "-o", "/dev/null"}, 2},    // nor over a device
        {{test_, "--format", "text", "--colour", "red"}, 2},   //
        {{test_, "--format", "text", "-o"}, 2},                //
        {{test_, "--format", "text", "-o", Path("no/dir/x.TXT")}, 2},
        {{test_, "--format", "text", "--sample", "4"}, 1},  // the file holds 3
        {{Path("foreign.bin"), "--format", "text"}, 1},
    };
    for (const auto& c : cases) {
        const Result r = Tool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << c.args.join(' ').toStdString();
        // Standard output carries the path of a finished export, so a refusal must leave it empty.
        EXPECT_TRUE(r.out.isEmpty()) << c.args.join(' ').toStdString();
    }
    // The default name of the text cases without -o: none of them may have started an output.
    EXPECT_FALSE(QFileInfo::exists(Path("run.TXT")));
}

}  // namespace
}  // namespace zt
