// The overwrite question, the numbered backup copies and the safe end when a backup
// cannot be made.

#include "measure/test_file_backup.h"

#include <QDir>
#include <QFileInfo>

#include "measure/balance.h"
#include "measure_fixture.h"

namespace zt {
namespace {

// Checks what becomes of an existing test file when a balance is about to start a new test in it.
// The tests of the whole path fill a file with samples, queue the operator's answer in the panel
// and run Balance, then compare the file, the Temp folder, the messages and the line log with the
// state before. The backup names and the choice among them are tested by direct calls instead.
// Answers must be queued and the old bytes read before Balance runs, because an accepted overwrite
// clears the file.
class BackupTest : public MeasureFixture {
  protected:
    // A recorded test with samples in it.
    QString FileWithSamples(int samples) {
        // The stem of this default recording is run, which is why the expected backups are named
        // run.000 and so on.
        const QString path = Recording();
        for (int i = 0; i < samples; ++i)
            EXPECT_EQ(ctx.AppendPass(ctx, ctx.SampleBlocks).status, AppendStatus::Ok);
        return path;
    }
    [[nodiscard]] QString TempFolder() const { return dir.filePath(QStringLiteral("Temp")); }
    [[nodiscard]] QStringList Backups() const {
        return QDir(TempFolder()).entryList(QDir::Files, QDir::Name);
    }
    // The ASSERT macros need a void function, and a failure here leaves only Touch: the calling
    // test carries on.
    static void Touch(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        f.flush();  // a later flush would stamp the file with the real time
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
};

TEST(BackupStemTest, DropsTheExtensionOnlyWhenThereIsOne) {
    // Only the last extension goes, so beam.a.TST gives beam.a. The dot in the folder data.d must
    // not count, and a backslash separates folders just as a slash does.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/tests/run.TST", "run"}, {"C:\\data\\beam.tst", "beam"},
        {"/data/beam.a.TST", "beam.a"}, {"/data/noextension", "noextension"},
        {"/data.d/plain", "plain"},     {"short.T", "short"},
    };
    for (const auto& [path, stem] : cases)
        EXPECT_EQ(BackupStem(path), stem) << path;
}

// The number is padded to three hex digits, so 0xAB becomes 0AB and 4095 (FFF) is the last one
// that fits.
TEST(BackupStemTest, CandidatesCountInUpperCaseHex) {
    EXPECT_EQ(BackupCandidate("/t", "run", 0), "/t/run.000");
    EXPECT_EQ(BackupCandidate("/t", "run", 0xAB), "/t/run.0AB");
    EXPECT_EQ(BackupCandidate("/t", "run", 4095), "/t/run.FFF");
}

TEST_F(BackupTest, OverwriteAnsweredYesBacksUpAndStartsAnEmptyTest) {
    Working({0, 1});
    const QString path = FileWithSamples(12);
    // Read before the balance, since afterwards the only copy of these bytes is the backup.
    const QByteArray old = Bytes(path);
    panel.answers = {MsgAnswer::Yes};

    const BalanceResult r = Balance(session, {});

    EXPECT_EQ(r.outcome, BalanceOutcome::Balanced);
    ASSERT_EQ(panel.messages.size(), 1u);
    const Message& q = panel.messages[0];
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    // No is the default, so a confirmation by habit does not erase the samples.
    EXPECT_EQ(q.defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.text, QStringLiteral("数据文件已经存在，且已包含采集数据,是否覆盖？\r"
                                     "  Y-  覆盖，选择是(Y)清空原有数据\r"
                                     "  N-不覆盖，选择否(N)重定义文件名"));
    EXPECT_EQ(Backups(), QStringList{QStringLiteral("run.000")});
    EXPECT_EQ(Bytes(QDir(TempFolder()).filePath("run.000")), old);
    EXPECT_EQ(ReadSampleCount(path), 0);
    EXPECT_EQ(ctx.SampleCount, 0);
    // Two working boxes were set up, so a file of exactly the header size for two has no sample
    // record left.
    EXPECT_EQ(QFileInfo(path).size(), TestHeaderSize(2));
}

TEST_F(BackupTest, OverwriteAnsweredNoKeepsEverything) {
    Working({0});
    const QString path = FileWithSamples(3);
    const QByteArray old = Bytes(path);
    panel.answers = {MsgAnswer::No};

    const BalanceResult r = Balance(session, {});

    EXPECT_EQ(r.outcome, BalanceOutcome::FileKept);
    // The second message follows the No and tells the operator to create a new file.
    ASSERT_EQ(panel.messages.size(), 2u);
    EXPECT_EQ(panel.messages[1].text, QStringLiteral("请建立新的测试文件!"));
    EXPECT_EQ(panel.messages[1].title, QStringLiteral("提示"));
    EXPECT_EQ(panel.messages[1].icon, MsgIcon::Information);
    EXPECT_EQ(Bytes(path), old);
    EXPECT_TRUE(Backups().isEmpty());
    // The boxes got no frame: the question is settled before the balance uses the line.
    EXPECT_TRUE(line.Log().empty());
    EXPECT_TRUE(panel.sampleButtonEnabled);
    EXPECT_FALSE(ctx.BusyFlag);
}

// With zero samples the file holds a header alone, so there is nothing to lose, to ask about or to
// copy.
TEST_F(BackupTest, HeaderOnlyFileGoesWithoutQuestionOrBackup) {
    Working({0});
    (void)FileWithSamples(0);
    (void)Balance(session, {});
    EXPECT_TRUE(panel.messages.empty());
    EXPECT_TRUE(Backups().isEmpty());
}

// In the first row 000, 001 and 003 exist, so the gap 002 is taken. In the second each name is in
// use; 456 and 789 are both three days old and older than 123, and the lower number wins. In the
// third each copy dates from today, and the choice falls back to 000.
TEST_F(BackupTest, TargetIsTheFirstFreeNameElseTheOldestFromBeforeToday) {
    const QDateTime now = clock.Now();
    // The date of backup k already in Temp; an invalid date: no such backup.
    using Dates = std::function<QDateTime(int)>;
    const struct {
        const char* name;
        Dates dates;
        const char* target;
    } cases[] = {
        {"first free", [&](int k) { return k == 0 || k == 1 || k == 3 ? now : QDateTime(); },
         "run.002"},
        {"oldest before today, lowest of equals",
         [&](int k) {
             if (k == 0x123) return now.addDays(-2);
             if (k == 0x456 || k == 0x789) return now.addDays(-3);
             return now.addSecs(-60);  // earlier today
         },
         "run.456"},
        {"none before today", [&](int) { return now; }, "run.000"},
    };
    Working({0});
    const QString path = FileWithSamples(1);
    for (const auto& c : cases) {
        // Each row needs an empty folder, or the copies of the row before would fill its free
        // names.
        ASSERT_TRUE(QDir(TempFolder()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(TempFolder()));
        for (int k = 0; k < kBackupNames; ++k)
            if (const QDateTime when = c.dates(k); when.isValid())
                Touch(BackupCandidate(TempFolder(), "run", k), when);
        const int before = static_cast<int>(Backups().size());
        const BackupResult b = BackupTestFile(ctx.DataFolder, path, now);
        EXPECT_TRUE(b.ok) << c.name;
        EXPECT_EQ(QFileInfo(b.target).fileName(), QString::fromUtf8(c.target)) << c.name;
        EXPECT_EQ(Bytes(b.target), Bytes(path)) << c.name;
        // A free name adds a file, three becoming four in the first row. With every name in use
        // one copy is replaced and the number stays at kBackupNames.
        EXPECT_EQ(Backups().size(), std::min(before + 1, kBackupNames)) << c.name;
    }
}

// The backup has to succeed before the old file may go. Here the operator agrees to overwrite, the
// copy fails, and the balance ends with the file unchanged byte for byte.
TEST_F(BackupTest, BackupThatCannotBeWrittenStopsBeforeTheFileIsDeleted) {
    Working({0});
    const QString path = FileWithSamples(4);
    const QByteArray old = Bytes(path);
    // A file where the Temp folder should be: no backup can go there.
    Touch(TempFolder(), clock.Now());
    panel.answers = {MsgAnswer::Yes};

    const BalanceResult r = Balance(session, {});

    EXPECT_EQ(r.outcome, BalanceOutcome::FileNotFreed);
    // The question comes first, then the report of the failed backup.
    ASSERT_EQ(panel.messages.size(), 2u);
    EXPECT_TRUE(panel.messages[1].text.startsWith(QStringLiteral("原有数据文件无法备份")));
    EXPECT_EQ(panel.messages[1].icon, MsgIcon::Critical);
    EXPECT_EQ(Bytes(path), old);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.sampleButtonEnabled);
}

}  // namespace
}  // namespace zt
