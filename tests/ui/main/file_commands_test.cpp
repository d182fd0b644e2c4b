// New, open, recent files, continue, save as, browsing and deleting stored samples.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "compute/point_values.h"
#include "main_fixture.h"
#include "model/test_file.h"
#include "model/test_file_lock.h"
#include "ui/common/flex_grid.h"
#include "ui/main/sampling_panel.h"

namespace zt::test {
namespace {

// Runs the main window's file commands on real files in the fixture's directory, with every dialog
// and message box played by the test. File names go into the dialogs object and answers into the
// panel before a command runs, because the command takes them up while it works. The outcome is
// then read from several sides: the state in ctx, the messages the panel recorded, the
// recent-files list in the settings and the bytes on disk. Boxes have to be added before the
// window starts, and most tests open a file made by MakeTestFile before the command they are
// about.
class FileCommands : public MainWindowTest {
  protected:
    // Gives boxes with indexes 0 and 1. The grid and the messages count them from 1, so index 1 is
    // row 2 of the grid and "2号机" in a message.
    void StartWithBoxes() {
        AddBox(0);
        AddBox(1);
        Start();
    }
    // The name has to be queued first, since the open command asks the dialog for it. Names are
    // appended, so a test can open several files in turn.
    void Open(const QString& path) {
        dialogs.fileNames.push_back(path);
        window->OpenFileCommand();
    }
    // Reads the note held in memory for the sample on show. Test files name their samples pass-1,
    // pass-2 and so on, so the note tells which sample was really read, independently of the
    // number in CurrentSampleNo.
    [[nodiscard]] QString ShownNote() const { return ctx.SampleBlocks[0].SampleNote.text(); }
    // A file that cannot be opened gives the same empty array as an empty file. Equal results
    // therefore show a copy only when the source is known to hold data, as b.TST with its samples
    // does.
    [[nodiscard]] QByteArray Bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(FileCommands, NewFileWithoutBoxesOpensNoDialog) {
    Start();
    window->NewFileCommand();
    EXPECT_EQ(panel->LastText(), QStringLiteral("未发现任何采集箱,请先执行查找机箱操作!"));
    EXPECT_EQ(panel->messages.back().title, QStringLiteral("操作提示"));
    // An empty title list means the refusal came before the file dialog, not after the user had
    // picked a name.
    EXPECT_TRUE(dialogs.titles.isEmpty());
}

TEST_F(FileCommands, NewFileStartsARecordedTest) {
    StartWithBoxes();
    const QString path = Path("new.TST");
    dialogs.fileNames.push_back(path);
    window->NewFileCommand();
    // Comparing the whole list also checks that one dialog was enough.
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("建立新的测试文件")});
    EXPECT_EQ(ctx.AppState, AppStateCode::Recording);
    EXPECT_EQ(ctx.TestFileName, path);
    EXPECT_EQ(window->WindowCaption(), QStringLiteral("ZT4610静态应变测量系统 [") + path + "]");
    // Time and description stay blank because no pass has been recorded yet.
    EXPECT_EQ(window->CaptionText(), QStringLiteral("采样时间:      采样描述:"));
    // No samples, and yet the file has data: it is written when the test is created, not at the
    // first pass.
    EXPECT_EQ(ReadSampleCount(path), 0);
    EXPECT_TRUE(FileHasData(path));
    EXPECT_TRUE(window->MenuItem("ShowGraph")->isEnabled());

    // Cancelling the next dialog forgets the chosen file.
    window->NewFileCommand();
    // No name was queued for this second call, which is how a cancelled dialog is played.
    EXPECT_TRUE(ctx.DefinedFile.isEmpty());
}

TEST_F(FileCommands, NewFileIsRefusedWhileAFileIsOpen) {
    StartWithBoxes();
    Open(MakeTestFile("b.TST", {0, 1}, 2));
    window->NewFileCommand();
    EXPECT_EQ(panel->LastText(), QStringLiteral("目前处于打开文件状态,请先执行查找机箱操作!"));
}

TEST_F(FileCommands, OpeningShowsTheLastSampleAndListsTheNotes) {
    StartWithBoxes();
    // The last argument is the number of samples. They lie one minute apart from 10:00, so pass-3
    // carries 10:02.
    const QString path = MakeTestFile("b.TST", {0, 1}, 3);
    Open(path);
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
    EXPECT_EQ(ctx.SampleCount, 3);
    // Samples count from 1 and list entries from 0, hence sample 3 here and index 2 in the notes
    // list below.
    EXPECT_EQ(ctx.CurrentSampleNo, 3);
    QComboBox* notes = window->Sampling()->Descriptions();
    ASSERT_EQ(notes->count(), 3);
    EXPECT_EQ(notes->currentIndex(), 2);
    EXPECT_EQ(notes->itemText(0), QStringLiteral("pass-1"));
    EXPECT_EQ(settings->RecentFiles().value(0), path);
    EXPECT_TRUE(window->CaptionText().contains(QStringLiteral("pass-3")));
    EXPECT_TRUE(window->CaptionText().startsWith(QStringLiteral("采样时间:2024-03-01 10:02:00")));
    const BoxPointTexts texts = MakeBoxPointTexts(ctx, 1);
    // Row 0 and column 0 are headings, so point j of the box with index 1 is found at row 2,
    // column j + 1.
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(window->Grid()->TextMatrix(2, j + 1), texts[static_cast<size_t>(j)].GridText());
    // Browsing locks sampling but must leave the notes list usable, as it is a way to pick a
    // sample.
    EXPECT_FALSE(window->Sampling()->SampleButton()->isEnabled());
    EXPECT_FALSE(window->Sampling()->findChild<QWidget*>("FrameSep(2)")->isEnabled());
    // isEnabledTo looks for a disabled widget between the list and the window, so the result does
    // not hang on the state of the window itself.
    EXPECT_TRUE(notes->isEnabledTo(window.get()));
}

TEST_F(FileCommands, NothingChangesTheFileUnderARunningOperation) {
    StartWithBoxes();
    const QString a = MakeTestFile("a.TST", {0, 1}, 2);
    const QString b = MakeTestFile("b.TST", {0}, 3);
    // The order matters: opening b and then a leaves the recent list as a, b, which makes entry 2
    // the file that is not on show.
    Open(b);
    Open(a);
    // Set by hand in place of a real operation in progress.
    ctx.BusyFlag = true;
    window->OpenRecentFile(2);  // b
    EXPECT_EQ(ctx.TestFileName, a);
    // With Yes waiting, a delete that got as far as its question would go through. No message and
    // an unchanged count show that it gave up before asking.
    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();
    EXPECT_TRUE(panel->messages.empty());
    EXPECT_EQ(ReadSampleCount(a), 2);
}

TEST_F(FileCommands, BrowsesFirstPreviousNextAndLast) {
    StartWithBoxes();
    Open(MakeTestFile("b.TST", {0, 1}, 3));
    // Pairs a command with the sample number expected after it, so one loop can walk the whole
    // sequence.
    struct Step {
        void (MainWindow::*command)();
        int expect;
    };
    // The walk begins at sample 3, where opening leaves it. First goes to 1 and Previous stays
    // there; Next gives 2, then 3, and a further Next stays at 3. Each step builds on the one
    // before, so the order cannot be changed freely.
    const Step steps[] = {
        {&MainWindow::FirstSampleCommand, 1}, {&MainWindow::PreviousSampleCommand, 1},
        {&MainWindow::NextSampleCommand, 2},  {&MainWindow::NextSampleCommand, 3},
        {&MainWindow::NextSampleCommand, 3},  {&MainWindow::PreviousSampleCommand, 2},
        {&MainWindow::LastSampleCommand, 3}};
    for (const Step& s : steps) {
        (window.get()->*s.command)();
        EXPECT_EQ(ctx.CurrentSampleNo, s.expect);
        EXPECT_EQ(ShownNote(), QStringLiteral("pass-%1").arg(s.expect));
        // The two menu items follow the ends of the file: at sample 1 shangy is off, at sample 3
        // xiay is off, and at sample 2 both are on.
        EXPECT_EQ(window->MenuItem("shangy")->isEnabled(), s.expect != 1);
        EXPECT_EQ(window->MenuItem("xiay")->isEnabled(), s.expect != 3);
    }
    // Takes the list index, so 0 means sample 1. Index 7 further down would be sample 8 of 3, and
    // the number stays at 1.
    window->ChooseDescription(0);
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-1"));
    window->ChooseDescription(7);  // beyond the file: nothing is read
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
}

TEST_F(FileCommands, ChangingTheModeReadsTheSampleOnShowAgain) {
    StartWithBoxes();
    Open(MakeTestFile("b.TST", {0, 1}, 2));
    // Leaves the last sample, so that reading the wrong one again would show as pass-2.
    window->FirstSampleCommand();
    // Spoils the copy in memory. If the mode change merely redrew the grid, the scribble would
    // still be there; pass-1 can come back only from the file.
    ctx.SampleBlocks[0].SampleNote.setText(QStringLiteral("scribbled"));
    window->ChooseDisplayMode(3);
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-1"));
    EXPECT_EQ(window->Grid()->TextMatrix(1, 1), MakeBoxPointTexts(ctx, 0)[0].GridText());
}

TEST_F(FileCommands, DeletesTheLastAMiddleAndTheOnlySample) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 3);
    Open(path);
    // First the refusal: the count must stay, and No must also be the preset answer, since a
    // deletion cannot be undone.
    panel->answers = {MsgAnswer::No};
    window->DeleteSampleCommand();
    EXPECT_EQ(ctx.SampleCount, 3);
    EXPECT_EQ(panel->messages.back().defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(panel->LastText(),
              QStringLiteral("该次采集数据被删除后，将不能再恢复\r是否确定执行删除操作？"));

    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();  // the last of three
    // Nothing follows the deleted sample 3, so the one before it comes on show and the number
    // drops to 2.
    EXPECT_EQ(ctx.SampleCount, 2);
    EXPECT_EQ(ctx.CurrentSampleNo, 2);
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-2"));
    // Read from the file itself, which shows that the deletion reached the disk and not just ctx.
    EXPECT_EQ(ReadSampleCount(path), 2);

    window->FirstSampleCommand();
    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();  // the first of two: the second moves up
    EXPECT_EQ(ctx.CurrentSampleNo, 1);
    // The number is still 1 while the note says pass-2: samples are renumbered by position, but
    // their notes move with them unchanged.
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-2"));

    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();  // the only one
    // With nothing left the number becomes 0, a value no sample has, and the old readings must
    // leave the grid.
    EXPECT_EQ(ctx.SampleCount, 0);
    EXPECT_EQ(ctx.CurrentSampleNo, 0);
    EXPECT_TRUE(window->Grid()->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(window->MenuItem("DelRecrd")->isEnabled());
    EXPECT_TRUE(window->MenuItem("ShowFirstData")->isEnabled());
}

TEST_F(FileCommands, NoSampleIsDeletedWhileAnotherWriterHoldsTheFile) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 3);
    Open(path);
    TestDocument::ReleaseWriterLock();  // the file was written here; another holder takes it
    // Kept in a variable so that the lock outlasts the delete command below.
    const auto other = TestFileLock::Take(path, nullptr);
    ASSERT_TRUE(other);
    // Taken after the lock and before the command, so that any write by the refused deletion would
    // show.
    const QByteArray before = Bytes(path);
    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();
    // The message names the process holding the file. Here that is the test program itself, hence
    // its own process id.
    EXPECT_TRUE(panel->LastText().contains(QString::number(QCoreApplication::applicationPid())))
        << panel->LastText().toStdString();
    EXPECT_EQ(panel->messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(ctx.SampleCount, 3);
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-3"));
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(FileCommands, AMiddleSampleIsFollowedByTheNextOne) {
    StartWithBoxes();
    Open(MakeTestFile("b.TST", {0, 1}, 3));
    window->FirstSampleCommand();
    window->NextSampleCommand();
    panel->answers = {MsgAnswer::Yes};
    window->DeleteSampleCommand();
    // The number stays at 2 because the old third sample moves into the gap. It drops only when
    // the last sample is deleted.
    EXPECT_EQ(ctx.CurrentSampleNo, 2);
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-3"));
}

TEST_F(FileCommands, OpeningAnEmptyFileKeepsTheState) {
    StartWithBoxes();
    const QString path = MakeTestFile("empty.TST", {0}, 0);
    Open(path);
    // The file itself is sound but has no sample to show, so the program stays in the NoFile
    // state.
    EXPECT_EQ(panel->LastText(), QStringLiteral("该文件为空，无任何采样数据！"));
    EXPECT_EQ(panel->messages.back().icon, MsgIcon::Critical);
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
    // The caption already names the file although it was not opened for browsing. The recent list,
    // by contrast, must not take it up.
    EXPECT_TRUE(window->WindowCaption().contains(path));
    EXPECT_TRUE(settings->RecentFiles().isEmpty());
}

TEST_F(FileCommands, ADamagedFileIsNotAdopted) {
    StartWithBoxes();
    const QString path = Path("bad.TST");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Filler that cannot be read as a test file, so the read error is reported and not the message
    // for an empty file.
    f.write(QByteArray(400, 'x'));
    // Closing writes out the buffered bytes, so the open command meets all 400 of them on disk.
    f.close();
    Open(path);
    EXPECT_EQ(panel->LastText(), QStringLiteral("读文件错误！"));
    EXPECT_EQ(ctx.AppState, AppStateCode::NoFile);
}

TEST_F(FileCommands, RecentFilesKeepFourAndLoseAFileThatIsGone) {
    StartWithBoxes();
    QStringList paths;
    // Five files for four places: f1 falls out at the fifth opening. paths counts from 0, so f5 is
    // paths[4].
    for (int i = 1; i <= 5; ++i) {
        paths << MakeTestFile(QStringLiteral("f%1.TST").arg(i), {0, 1}, 1);
        Open(paths.back());
    }
    EXPECT_EQ(settings->RecentFiles(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
    for (int k = 1; k <= 4; ++k) {
        // Entry 1 is the newest file: k = 1 gives paths[4], which is f5, and k = 4 gives paths[1],
        // which is f2.
        QAction* a = window->MenuItem(QStringLiteral("mnuRecentFile(%1)").arg(k));
        EXPECT_TRUE(a->isVisible());
        EXPECT_EQ(a->text(), paths[5 - k]);
    }
    EXPECT_TRUE(window->MenuItem("mnuRecentFile(0)")->isVisible());

    // The list was f5, f4, f3, f2. Opening the third entry moves it to the front without a
    // duplicate, giving f3, f5, f4, f2.
    window->OpenRecentFile(3);  // f3 moves to the head
    EXPECT_EQ(settings->RecentFiles(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
    EXPECT_EQ(ctx.TestFileName, paths[2]);

    // paths[3] is f4, now in third place. The failed opening takes it off the list, and with three
    // names left the fourth menu entry is hidden.
    ASSERT_TRUE(QFile::remove(paths[3]));
    window->OpenRecentFile(3);
    EXPECT_EQ(panel->LastText(), QStringLiteral("指定的文件已不存在，无法打开"));
    EXPECT_EQ(panel->messages.back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(settings->RecentFiles(), (QStringList{paths[2], paths[4], paths[1]}));
    EXPECT_FALSE(window->MenuItem("mnuRecentFile(4)")->isVisible());
}

TEST_F(FileCommands, ContinueTestNeedsAnOpenFileAndBalancedBoxes) {
    StartWithBoxes();
    window->ContinueTestCommand();
    EXPECT_EQ(panel->LastText(), QStringLiteral("未打开任何工程，操作无效!"));

    // The steps below bring the file on show and the last dialog choice apart. After a and b are
    // opened the recent list is b, a, so entry 2 brings back a without a dialog.
    const QString a = MakeTestFile("a.TST", {0, 1}, 2);
    const QString b = MakeTestFile("b.TST", {0, 1}, 2);
    Open(a);
    window->OpenRecentFile(1);  // a again, now through the list
    Open(b);
    window->OpenRecentFile(2);  // a, while the last dialog chose b
    // The checks on a below would mean nothing if b were still on show.
    ASSERT_EQ(ctx.TestFileName, a);
    window->ContinueTestCommand();
    EXPECT_EQ(panel->LastText(),
              QStringLiteral("机箱号检查通过，如需继续测试，请执行平衡下传操作!"));
    EXPECT_EQ(panel->messages.back().title, QStringLiteral("继续测试操作提示"));
    EXPECT_EQ(ctx.AppState, AppStateCode::Recording);
    // The passes go into the file on show, not into the one the last dialog chose.
    EXPECT_EQ(ctx.TestFileName, a);
    EXPECT_EQ(ctx.DefinedFile, a);
    // Recording starts with an empty notes list, and the sample button, locked while browsing, is
    // released again.
    EXPECT_EQ(window->Sampling()->Descriptions()->count(), 0);
    EXPECT_TRUE(window->Sampling()->SampleButton()->isEnabled());
}

TEST_F(FileCommands, ContinueTestStopsAtAnUnbalancedBox) {
    AddBox(0);
    // The state is given before the start, so the box is unbalanced from the beginning.
    AddBox(1, sim::BoxState::Unbalanced);
    Start();
    Open(MakeTestFile("a.TST", {0, 1}, 1));
    window->ContinueTestCommand();
    // Boxes are named from 1, so the box with index 1 appears as number 2. The stop leaves the
    // file open for browsing.
    EXPECT_EQ(panel->LastText(), QStringLiteral("2号机未平衡,请先执行平衡操作或者进行平衡下传!"));
    EXPECT_EQ(ctx.AppState, AppStateCode::Browsing);
}

TEST_F(FileCommands, SaveAsRefusesTheFileItselfUnderAnyName) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 2);
    Open(path);
    window->OpenRecentFile(1);  // which offers its file name to the save dialog
    const QByteArray before = Bytes(path);
    // Needed for the detour through the parent directory, which leaves the folder and enters it
    // again by name.
    const QString dirName = QFileInfo(dir_.path()).fileName();
    const QString hard = Path("hard.TST");
    // A hard link is a second name for the same file with nothing in its path to give that away,
    // so comparing cleaned-up paths is not enough. The links are asserted because a missing one
    // would turn its case into an ordinary copy.
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::link(path, Path("soft.TST")));
    for (const QString& other :
         {path, dir_.path() + "/./b.TST", dir_.path() + "/../" + dirName + "/b.TST", hard,
          Path("soft.TST")}) {
        SCOPED_TRACE(other.toStdString());
        // Emptied for each name, so that the count below belongs to this attempt alone.
        panel->messages.clear();
        dialogs.saveAsNames = {other};
        window->SaveAsCommand();
        // One message means the refusal came at once, without the question whether to replace the
        // file.
        ASSERT_EQ(panel->messages.size(), 1u);
        EXPECT_EQ(panel->LastText(), QStringLiteral("文件不能覆盖自身！"));
        EXPECT_EQ(Bytes(path), before);
    }
    EXPECT_EQ(dialogs.saveAsInitial.value(0), QStringLiteral("b.TST"));
}

// Names are compared as the file system compares them: where letter case makes another
// file, the copy is made; where it does not, the file is its own target and is refused.
TEST_F(FileCommands, SaveAsInOtherLetterCaseFollowsTheFileSystem) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 2);
    Open(path);
    const QByteArray before = Bytes(path);
    const QString upper = Path("B.TST");
    // Has to be asked before saving: after a successful copy B.TST exists on any file system.
    const bool sameFile = QFileInfo::exists(upper);
    dialogs.saveAsNames = {upper};
    window->SaveAsCommand();
    EXPECT_EQ(Bytes(path), before);
    if (sameFile) {
        EXPECT_EQ(panel->LastText(), QStringLiteral("文件不能覆盖自身！"));
    } else {
        EXPECT_TRUE(panel->messages.empty());
        EXPECT_EQ(Bytes(upper), before);
    }
}

TEST_F(FileCommands, SaveAsCopiesAndAsksBeforeReplacing) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 2);
    // One box and one sample make this file differ from b.TST, so the byte comparisons can tell
    // whether it was replaced.
    const QString other = MakeTestFile("other.TST", {0}, 1);
    Open(path);
    const QString fresh = Path("copy.TST");
    // Declining to replace asks for a name again.
    dialogs.saveAsNames = {other, fresh};
    panel->answers = {MsgAnswer::Cancel};
    window->SaveAsCommand();
    // The question concerned other.TST. The new name copy.TST is free and is taken without asking.
    ASSERT_EQ(panel->messages.size(), 1u);
    EXPECT_EQ(panel->messages[0].text, QStringLiteral("文件已存在，是否覆盖？"));
    EXPECT_EQ(panel->messages[0].defaultAnswer, MsgAnswer::Cancel);
    EXPECT_EQ(Bytes(fresh), Bytes(path));
    EXPECT_NE(Bytes(other), Bytes(path));
    // Saving a copy does not change the file being worked on.
    EXPECT_EQ(ctx.TestFileName, path);

    dialogs.saveAsNames = {other};
    panel->answers = {MsgAnswer::Ok};
    window->SaveAsCommand();
    EXPECT_EQ(Bytes(other), Bytes(path));
}

// A folder or FIFO of the chosen name is no file to replace: refused at once with the
// reason, never asked about, and left where it is (removing it would delete a node the
// program never made).
TEST_F(FileCommands, SaveAsNeverReplacesWhatIsNoRegularFile) {
    StartWithBoxes();
    const QString path = MakeTestFile("b.TST", {0, 1}, 2);
    Open(path);
    const QString fifo = Path("fifo.TST");
    // Opening a FIFO for writing waits until a reader appears, so a save that simply opened its
    // target would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = Path("folder.TST");
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.TST")));
    const struct {
        QString target;
        QString kind;
    } cases[] = {{fifo, QStringLiteral("命名管道(FIFO)")}, {folder, QStringLiteral("文件夹")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        panel->messages.clear();
        dialogs.saveAsNames = {c.target};
        // Consent is ready in case the command asks. The single message must be the refusal, not
        // the question about replacing.
        panel->answers = {MsgAnswer::Ok};
        window->SaveAsCommand();
        ASSERT_EQ(panel->messages.size(), 1u);
        EXPECT_EQ(
            panel->LastText(),
            QStringLiteral("磁盘错误，请检查！\r%1 不是普通文件，而是%2。").arg(c.target, c.kind));
        EXPECT_TRUE(QFileInfo(c.target).exists());
        // Still no regular file, so the node was not removed and replaced by a copy of the same
        // name.
        EXPECT_FALSE(QFileInfo(c.target).isFile());
    }
}

TEST_F(FileCommands, SampleInformationSummarisesTheFile) {
    StartWithBoxes();
    window->SampleInfoCommand();  // Temp.tst is named, though it holds nothing
    EXPECT_TRUE(panel->LastText().contains(QStringLiteral("共采样次数： 0")));
    // Without samples the line ends at its label, with no time after it.
    EXPECT_TRUE(panel->LastText().endsWith(QStringLiteral("末次采样时间:")));
    Open(MakeTestFile("b.TST", {0, 1}, 3));
    // Moves away from the last sample, so that a summary which changed the sample on show while
    // gathering the times would be noticed.
    window->FirstSampleCommand();
    window->SampleInfoCommand();
    const QStringList lines = panel->LastText().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("共采样次数： 3"));
    // Times appear without seconds or leading zeros: sample 1 at 10:00, sample 3 two minutes
    // later.
    EXPECT_EQ(lines[3], QStringLiteral("首次采样时间: 2024/3/1 10:00"));
    EXPECT_EQ(lines[4], QStringLiteral("末次采样时间: 2024/3/1 10:02"));
    EXPECT_EQ(panel->messages.back().title, QStringLiteral("采样信息"));
    EXPECT_EQ(ShownNote(), QStringLiteral("pass-1"));  // the sample on show stays
}

}  // namespace
}  // namespace zt::test
