// The export and print commands of the main window: the save dialog's types, the files
// they write (the same bytes as zt4610-tool export), the messages, and printing to a PDF
// file with the selection mark taken off and put back and the picture on the clipboard.

#include "ui/main/export_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "../../export/export_fixture.h"
#include "../../export/xlsx_read_back.h"
#include "export/csv_export.h"
#include "export/text_export.h"
#include "main_fixture.h"
#include "ui/common/flex_grid.h"
#include "ui/main/print_grid.h"

namespace zt::test {
namespace {

// Runs the export and print commands through the window's own menu and toolbar actions, while
// scripted answers take the place of the file and printer dialogs. StartBrowsing comes first in
// each test, since it writes a test file, opens it through the window and connects the scripted
// dialogs. The exported files are then compared with those of the command line tool or of a direct
// export call, or read back and inspected. Printing ends in PDF files whose pages are counted and
// in a picture on the clipboard. Messages and the status text show what the operator is told.
class ScriptExportDialogs : public ExportDialogs {
  public:
    std::deque<std::optional<ExportTarget>> targets;  // when dry: cancelled
    // One entry per question, true when all samples were asked for. Its length also shows how
    // often the dialog was opened.
    std::vector<bool> askedAll;
    // While false, printing asks whether to write a PDF file instead; when true, it goes straight
    // to the printer object held by the commands.
    bool printer = false;
    int setups = 0;
    // An empty name counts as a cancelled dialog, and nothing is printed.
    QString pdfName;

    std::optional<ExportTarget> AskExportFile(QWidget*, bool all, const QString&) override {
        askedAll.push_back(all);
        if (targets.empty()) return std::nullopt;
        auto t = targets.front();
        targets.pop_front();
        return t;
    }
    bool HasPrinter() override { return printer; }
    bool RunPrintSetup(QWidget*, QPrinter&) override {
        ++setups;
        return true;
    }
    QString AskPdfName(QWidget*, const QString&) override { return pdfName; }
};

// Counts the page objects in the raw bytes of the file. The last part of the pattern leaves out
// the page tree, whose type is Pages: "/Type /Page" followed by a line break counts, "/Type
// /Pages" does not.
int PdfPages(const QString& path) {
    const QByteArray pdf = testing::FileBytes(path);
    return static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class ExportCommandsTest : public MainWindowTest {
  protected:
    void StartBrowsing(int samples) {
        AddBox(0);
        AddBox(1);
        Start();
        window->show();  // the grid's cell sizes follow its real height
        // A context of its own is used to write the file, so the window learns the data only by
        // opening it.
        AppContext file;
        testing::SetUpBoxes(file, {0, 1});
        for (int k = 0; k < 20; ++k) {
            // The types run from 1 to 5 and start over, so k = 7 gives 3 and each type occurs four
            // times among the 20 rosettes.
            file.BoxTable[0].RosetteType[k] = static_cast<int16_t>(1 + k % 5);
            file.BoxTable[0].RosettePoint1[k] = 1;
            file.BoxTable[0].RosettePoint2[k] = 2;
            file.BoxTable[0].RosettePoint3[k] = 3;
            file.BoxTable[0].RosettePoint4[k] = 4;
        }
        test_ = Path(QStringLiteral("run.TST"));
        // The function is run for each sample. It puts an overflow into the fifth reading of the
        // second box in sample 2 and gives each sample a note of its own; the CSV and workbook
        // tests look for these.
        ASSERT_TRUE(testing::StoreTest(file, test_, samples, [](AppContext& c, int n) {
            c.SampleBlocks[1].Readings[4] = n == 2 ? kOverflowMark : 4.0f;
            c.SampleBlocks[0].SampleNote.setText(QStringLiteral("加载%1").arg(n));
        }));
        dialogs.fileNames.push_back(test_);
        window->OpenFileCommand();
        ASSERT_EQ(ctx.AppState, AppStateCode::Browsing);
        commands_ = window->findChild<ExportCommands*>(QStringLiteral("ExportCommands"));
        ASSERT_NE(commands_, nullptr);
        // Must happen before any command is triggered, or a real dialog would open and wait for
        // someone.
        commands_->SetDialogs(&exportDialogs_);
    }
    // Queues exactly one answer for the one dialog that the action opens. Item 1 exports all
    // samples, item 0 the one on show.
    void Export(int k, const QString& path, ExportFileType type) {
        exportDialogs_.targets.push_back(ExportTarget{path, type});
        window->MenuItem(QStringLiteral("DataToText(%1)").arg(k))->trigger();
    }
    // Runs the command line tool as a separate process on the same test file and returns what it
    // wrote. The output has one fixed name, so each call overwrites the result of the last.
    QByteArray ToolExport(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(ZT_TOOL_PATH),
                QStringList{"export", test_, "-o", Path("tool.TXT")} + args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return testing::FileBytes(Path("tool.TXT"));
    }

    ScriptExportDialogs exportDialogs_;
    ExportCommands* commands_ = nullptr;
    QString test_;
};

TEST_F(ExportCommandsTest, TextOfAllSamplesIsWhatTheToolWrites) {
    StartBrowsing(3);
    // Pairs each display mode of the window with the tool's option for it; mode 0 is what the tool
    // writes when no mode is given.
    const struct {
        int mode;
        QStringList tool;
    } cases[] = {{0, {"--format", "text"}},
                 {1, {"--format", "text", "--mode", "stress"}},
                 {2, {"--format", "text", "--mode", "rosette"}},
                 {3, {"--format", "text", "--mode", "measured"}}};
    for (const auto& c : cases) {
        window->ChooseDisplayMode(c.mode);
        Export(1, Path("menu.TXT"), ExportFileType::Text);
        EXPECT_EQ(testing::FileBytes(Path("menu.TXT")), ToolExport(c.tool)) << c.mode;
        EXPECT_EQ(window->StatusText(), QStringLiteral("处理文本结束."));
    }
    EXPECT_TRUE(panel->messages.empty());
    EXPECT_EQ(exportDialogs_.askedAll, std::vector<bool>(4, true));
}

TEST_F(ExportCommandsTest, TheSampleOnShowAndTheWordType) {
    StartBrowsing(3);
    // Puts sample 1 on show, to match the sample number that the tool is given below.
    window->FirstSampleCommand();
    // The Word type differs from text in the file name alone: the bytes must be those of the
    // tool's text format.
    Export(0, Path("one.DOC"), ExportFileType::Word);
    EXPECT_EQ(testing::FileBytes(Path("one.DOC")),
              ToolExport({"--format", "text", "--sample", "1"}));
    EXPECT_EQ(testing::Lines(testing::FileBytes(Path("one.DOC"))).size(), 5);
    EXPECT_EQ(exportDialogs_.askedAll, std::vector<bool>{false});
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
}

TEST_F(ExportCommandsTest, TheCsvTypeWritesTheModeShownForAllSamplesOrOne) {
    StartBrowsing(3);
    window->ChooseDisplayMode(1);
    Export(1, Path("all.csv"), ExportFileType::Csv);
    // The reference comes from the window's own context, so this checks that the command passes on
    // the mode and the range, not that the CSV itself is right; the lines below look at the
    // content.
    ASSERT_EQ(ExportCsv(ctx, Path("ref.csv"), DisplayModeCode::Stress, true), ExportStatus::Ok);
    const QByteArray all = testing::FileBytes(Path("all.csv"));
    EXPECT_EQ(all, testing::FileBytes(Path("ref.csv")));
    const QList<QByteArray> lines = testing::Lines(all);
    // One head line, then 3 samples of 2 boxes with 10 points each: 61 lines. A single sample
    // gives 21.
    ASSERT_EQ(lines.size(), 1 + 3 * 2 * 10);
    EXPECT_TRUE(lines[1].startsWith("1,2025-12-09T12:01:00,加载1,1,1,1- 1,stress,"))
        << lines[1].toStdString();
    EXPECT_EQ(window->StatusText(), QStringLiteral("处理文本结束."));

    window->FirstSampleCommand();
    Export(0, Path("one.csv"), ExportFileType::Csv);
    const QList<QByteArray> one = testing::Lines(testing::FileBytes(Path("one.csv")));
    ASSERT_EQ(one.size(), 1 + 2 * 10);
    EXPECT_TRUE(one[1].startsWith("1,2025-12-09T12:01:00,")) << one[1].toStdString();
    EXPECT_TRUE(panel->messages.empty());
    EXPECT_EQ(exportDialogs_.askedAll, (std::vector<bool>{true, false}));
}

TEST_F(ExportCommandsTest, CancellingWritesNothing) {
    StartBrowsing(2);
    // No target is queued, so the dialog reports a cancellation.
    window->MenuItem(QStringLiteral("DataToText(1)"))->trigger();
    EXPECT_EQ(QDir(Path(".")).entryList({"*.TXT", "*.xlsx"}, QDir::Files), QStringList());
    EXPECT_TRUE(panel->messages.empty());
}

TEST_F(ExportCommandsTest, WorkbookTypeWritesXlsxAndSaysWhere) {
    StartBrowsing(2);
    Export(1, Path("book.TXT"), ExportFileType::Workbook);
    // The operator's name ended in .TXT, but the workbook must get its own ending.
    const QString book = Path("book.xlsx");
    const auto sheets = testing::ReadWorkbook(book);
    ASSERT_TRUE(sheets.has_value());
    ASSERT_EQ(sheets->size(), 2u);
    EXPECT_EQ((*sheets)[0].name, QStringLiteral("1号机箱"));
    EXPECT_EQ((*sheets)[1].At(1, 7), QStringLiteral(" 2- 5"));
    // There is a sheet for each box. On the second one, column 7 belongs to point 5; below the
    // head row, sample 1 is in row 2 and sample 2, with the overflow, in row 3.
    EXPECT_EQ((*sheets)[1].At(3, 7), QStringLiteral("overflow"));
    EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("处理文本结束.")));
    // The name written differs from the one chosen, so the status line has to tell where the file
    // went.
    EXPECT_TRUE(window->StatusText().contains(book));
    EXPECT_TRUE(panel->messages.empty());
}

TEST_F(ExportCommandsTest, AWorkbookOfAnotherNameIsReplacedOnlyWhenTheOperatorSaysSo) {
    StartBrowsing(2);
    const QString book = Path("book.xlsx");
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("someone else's workbook");
    }
    // The save dialog can have asked only about book.TXT, so the command must ask about book.xlsx
    // itself. No has to leave the old bytes untouched.
    panel->answers.push_back(MsgAnswer::No);
    Export(1, Path("book.TXT"), ExportFileType::Workbook);
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].text, QStringLiteral("book.xlsx 已存在。\n要替换它吗?"));
    EXPECT_EQ(testing::FileBytes(book), "someone else's workbook");
    panel->answers.push_back(MsgAnswer::Yes);
    Export(1, Path("book.TXT"), ExportFileType::Workbook);
    EXPECT_TRUE(testing::ReadWorkbook(book).has_value());
    // a name the dialog already asked about is not asked about again
    Export(1, book, ExportFileType::Workbook);
    // Still two: the third export was given the .xlsx name directly and raised no question.
    EXPECT_EQ(panel->messages.size(), 2u);
}

TEST_F(ExportCommandsTest, AFailedExportSaysSo) {
    StartBrowsing(2);
    for (ExportFileType type :
         {ExportFileType::Text, ExportFileType::Workbook, ExportFileType::Csv}) {
        panel->messages.clear();
        // The folder "gone" does not exist, so each of the three formats fails to create its file.
        Export(1, Path("gone/x.TXT"), type);
        ASSERT_EQ(panel->messages.size(), 1u);
        EXPECT_EQ(panel->messages[0].text, QStringLiteral("转换失败！"));
        EXPECT_EQ(panel->messages[0].title, QStringLiteral("警告"));
        EXPECT_EQ(panel->messages[0].icon, MsgIcon::Critical);
        EXPECT_FALSE(window->StatusText().startsWith(QStringLiteral("处理文本结束.")));
    }
}

TEST_F(ExportCommandsTest, PrintsToPdfWithoutPrinterAndKeepsTheSelection) {
    StartBrowsing(2);
    // Selects the second box, which puts the mark in front of its row label.
    window->GridDoubleClicked(2);
    ASSERT_EQ(window->Grid()->TextMatrix(2, 0), QStringLiteral("△2_00"));
    exportDialogs_.pdfName = Path("print.pdf");
    // Accepts the offer of a PDF file, which comes up because the scripted dialogs report no
    // printer.
    panel->answers.push_back(MsgAnswer::Yes);
    window->ToolButton(QStringLiteral("PrntData"))->trigger();

    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(PdfPages(Path("print.pdf")), 1);
    // Printing takes the mark off for the picture; afterwards the selection, the mark and the
    // values must all be as before.
    EXPECT_EQ(ctx.SelectedBoxPos, 2);
    EXPECT_EQ(window->Grid()->TextMatrix(2, 0), QStringLiteral("△2_00"));
    EXPECT_EQ(window->Grid()->TextMatrix(1, 1), QStringLiteral("2000"));  // the values are back
    const QImage clip = QGuiApplication::clipboard()->image();
    // Only the sizes are compared, since the grid has its mark back while the picture was taken
    // without it.
    EXPECT_EQ(clip.size(), GridPicture(*window->Grid(), 3).size());
    EXPECT_TRUE(window->StatusText().contains(Path("print.pdf")));
}

// After a single pass the activation rule takes "打印" out of the menu; the toolbar key,
// enabled by its own rule, still prints.
TEST_F(ExportCommandsTest, PrntDataPrintsWhileAFreshPassKeepsTheMenuItemAway) {
    StartBrowsing(2);
    ctx.FreshSampleFlag = true;
    window->OnActivate();
    ASSERT_FALSE(window->MenuItem(QStringLiteral("FilePrint"))->isEnabled());
    QAction* key = window->ToolButton(QStringLiteral("PrntData"));
    ASSERT_TRUE(key->isEnabled());
    exportDialogs_.pdfName = Path("fresh.pdf");
    panel->answers.push_back(MsgAnswer::Yes);
    key->trigger();
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(PdfPages(Path("fresh.pdf")), 1);
    // Printing from the toolbar must not bring the menu item back as a side effect.
    EXPECT_FALSE(window->MenuItem(QStringLiteral("FilePrint"))->isEnabled());
}

TEST_F(ExportCommandsTest, TheClipboardPictureHasEveryRosetteRowAndNoMark) {
    StartBrowsing(1);
    window->GridDoubleClicked(1);
    window->ChooseDisplayMode(2);  // 20 rosettes: more rows than the grid shows
    // One head row and the 20 rosettes of the selected first box.
    ASSERT_EQ(window->Grid()->Rows(), 21);
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(Path("rosettes.pdf"));
    // Called directly, which bypasses the questions about printer and file name.
    ASSERT_TRUE(PrintDataGrid(*window, pdf));
    // The head row is as high as the others: 21 rows and the closing line.
    EXPECT_EQ(QGuiApplication::clipboard()->image().height(),
              21 * window->Grid()->rowHeight(0) + 1);
    EXPECT_EQ(PdfPages(Path("rosettes.pdf")), 1);

    window->ChooseDisplayMode(0);
    ASSERT_EQ(window->Grid()->TextMatrix(1, 0), QStringLiteral("△1_00"));
    ASSERT_TRUE(PrintDataGrid(*window, pdf));
    // The picture was taken with the plain label; a marked one draws wider text.
    const QImage marked = QGuiApplication::clipboard()->image();
    // A second double click removes the mark. The grid can now be drawn plain and must match,
    // pixel for pixel, the picture that printing made while the row was marked.
    window->GridDoubleClicked(1);
    ASSERT_EQ(window->Grid()->TextMatrix(1, 0), QStringLiteral("1_00"));
    EXPECT_EQ(GridPicture(*window->Grid(), 3), marked);
}

TEST_F(ExportCommandsTest, NoPrinterAndNoPdfPrintsNothing) {
    StartBrowsing(1);
    panel->answers.push_back(MsgAnswer::No);
    window->MenuItem(QStringLiteral("FilePrint"))->trigger();
    exportDialogs_.pdfName.clear();
    window->MenuItem(QStringLiteral("FilePrint"))->trigger();  // yes, but no name
    // Both attempts asked their question; the first ended at the answer No, the second at the
    // empty file name.
    EXPECT_EQ(panel->messages.size(), 2u);
    EXPECT_EQ(QDir(Path(".")).entryList({"*.pdf"}, QDir::Files), QStringList());
}

TEST_F(ExportCommandsTest, PrinterSetupAndPrintingOnThePrinter) {
    StartBrowsing(1);
    window->MenuItem(QStringLiteral("PrinterSet"))->trigger();
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].text, QStringLiteral("打印机不存在或未安装相应驱动程序"));
    EXPECT_EQ(panel->messages[0].icon, MsgIcon::Critical);
    // Without a printer the set-up dialog must not even open.
    EXPECT_EQ(exportDialogs_.setups, 0);

    exportDialogs_.printer = true;
    window->MenuItem(QStringLiteral("PrinterSet"))->trigger();
    EXPECT_EQ(exportDialogs_.setups, 1);
    // The printer the set-up left, here one that writes a file.
    commands_->Printer().setOutputFormat(QPrinter::PdfFormat);
    commands_->Printer().setOutputFileName(Path("printer.pdf"));
    window->MenuItem(QStringLiteral("FilePrint"))->trigger();
    EXPECT_EQ(PdfPages(Path("printer.pdf")), 1);
    // The single message is the one from the start of the test: with a printer present, printing
    // asks nothing.
    EXPECT_EQ(panel->messages.size(), 1u);
}

}  // namespace
}  // namespace zt::test
