/*
 * Pins the layout of the configuration file and what loading makes of good, damaged and oddly
 * named ones. The fixture fills a context with telling values, SaveConfig() writes it, and the
 * tests then alter bytes at fixed offsets and load the result into a Fresh() context. The file is
 * a marker, the box records from offset 40, the text END, four words and last the name, so only
 * the name varies in length. A final test covers the making of data folders.
 */
#include "model/config_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "model/data_folder.h"
#include "model/gbk_text.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FileSizeLimit;
using testing::PutI16;
using testing::SetUpTest;
using testing::WriteBytes;

class ConfigFile : public ::testing::Test {
  protected:
    // The data folder is set first because ConfigFilePath() derives the path from it.
    void SetUp() override {
        saved.DataFolder = dir.path();
        SetUpTest(saved, {0, 4, 15});
        saved.BoxTable[4].LeadRes[2] = 35;
        // A reserved field gets a value too, so that dropping it on the way through the file would
        // show.
        saved.BoxTable[7].Reserved2[3] = 0x4242;
        // Bits 0, 4 and 15, the same boxes that were passed to SetUpTest().
        saved.BoxMask = 0x8011;
        saved.BalanceTime = 45001.75;
        saved.ComPortNo = 3;
        saved.GridMode = 1;
        saved.TestFileName = QStringLiteral("/home/用户/试验 1.TST");
        path = ConfigFilePath(saved);
    }
    // A context as the program has it before loading: the port from the settings store.
    AppContext Fresh() const {
        AppContext c;
        c.DataFolder = dir.path();
        // Differs from the saved port 3, so a test can tell a value read from the file from one
        // left alone.
        c.ComPortNo = 6;
        return c;
    }
    QString DefaultTestFile() const { return dir.filePath("Temp.tst"); }

    QTemporaryDir dir;
    AppContext saved;
    QString path;
};

TEST_F(ConfigFile, RoundTripByteForByte) {
    ASSERT_TRUE(SaveConfig(saved));
    EXPECT_EQ(path, dir.filePath("4610.ztc"));
    const QByteArray bytes = FileBytes(path);
    const QByteArray name = EncodeGbk(saved.TestFileName);
    ASSERT_EQ(bytes.size(), kConfigNameOffset + name.size());
    EXPECT_EQ(bytes.left(28), QByteArray("ZT4610ZT4610v3.0ZTZT88888888"));
    EXPECT_EQ(bytes.mid(40, kBoxRecordSize), BoxRecordBytes(saved.BoxTable[0]));
    EXPECT_EQ(bytes.mid(40 + 15 * kBoxRecordSize, kBoxRecordSize),
              BoxRecordBytes(saved.BoxTable[15]));
    // 40 + 16 x 3142 = 50312, so END follows the last box record directly. The four words after
    // it, low byte first, are port 3, 1200, grid mode 1 and name length 21.
    EXPECT_EQ(bytes.mid(50312, 3), QByteArray("END"));
    // The name's length counts its 21 GBK bytes, not its 17 characters.
    EXPECT_EQ(bytes.mid(50315, 8), QByteArray("\x03\x00\xB0\x04\x01\x00\x15\x00", 8));
    EXPECT_EQ(bytes.mid(50323), name);

    AppContext loaded = Fresh();
    EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Loaded);
    EXPECT_EQ(loaded.BoxTable, saved.BoxTable);
    EXPECT_EQ(loaded.BalanceTime, saved.BalanceTime);
    EXPECT_EQ(loaded.BoxMask, saved.BoxMask);
    EXPECT_EQ(loaded.ComPortNo, 3);
    EXPECT_EQ(loaded.GridMode, 1);
    EXPECT_EQ(loaded.TestFileName, saved.TestFileName);
    // Saving what was loaded must give the same file, which also covers bytes that the comparisons
    // above do not look at.
    ASSERT_TRUE(SaveConfig(loaded));
    EXPECT_EQ(FileBytes(path), bytes);
}

TEST_F(ConfigFile, EmptyNameGivesTheShortestFile) {
    saved.TestFileName.clear();
    ASSERT_TRUE(SaveConfig(saved));
    // 50315 plus four two-byte words is 50323, where the name would begin.
    EXPECT_EQ(QFileInfo(path).size(), 50323);
    AppContext loaded = Fresh();
    EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Loaded);
    EXPECT_TRUE(loaded.TestFileName.isEmpty());
}

TEST_F(ConfigFile, DamagedFilesGiveTheDefaults) {
    ASSERT_TRUE(SaveConfig(saved));
    const QByteArray good = FileBytes(path);
    BoxRecords defaults = saved.BoxTable;
    SetDefaultParams(defaults);
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        ConfigStatus status;
        bool resumeValuesRead;  // time, mask, port and grid mode come from the file
    };
    // The cases show how far loading gets. A wrong marker or a short file yields nothing from the
    // file, while a complete one with a bad end text or bad parameters still yields time, mask,
    // port and grid mode. The cut at 50316 leaves half of the port word. The gauge factor case
    // zeroes four bytes at 40 + 4 x 3142 + 681 = 13289. An empty file counts as missing.
    const Case cases[] = {
        {"marker", [](QByteArray& b) { b[27] = '7'; }, ConfigStatus::WrongMarker, false},
        {"only the magic", [](QByteArray& b) { b.truncate(24); }, ConfigStatus::WrongMarker, false},
        {"cut in the table", [](QByteArray& b) { b.truncate(30000); }, ConfigStatus::Truncated,
         false},
        {"cut after END", [](QByteArray& b) { b.truncate(50316); }, ConfigStatus::Truncated, false},
        {"end text", [](QByteArray& b) { b[50314] = 'd'; }, ConfigStatus::NoEndText, true},
        {"gauge factor 0 at box 4, point 0",
         [](QByteArray& b) { b.replace(40 + 4 * kBoxRecordSize + 681, 4, QByteArray(4, '\0')); },
         ConfigStatus::BadParams, true},
        {"empty", [](QByteArray& b) { b.clear(); }, ConfigStatus::Missing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage goes to a copy, so the cases do not add up.
        QByteArray bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(WriteBytes(path, bytes));
        AppContext loaded = Fresh();
        EXPECT_EQ(LoadConfig(loaded), c.status);
        // The stored name is dropped in each of these cases, even where the other values are taken
        // from the file.
        EXPECT_EQ(loaded.TestFileName, DefaultTestFile());
        for (int i = 0; i < kBoxCount; ++i) {
            const auto& box = loaded.BoxTable[static_cast<size_t>(i)];
            EXPECT_EQ(box.GaugeFactor[0], 2000);
            EXPECT_EQ(box.Status, -1);
            EXPECT_EQ(box.Descrip, defaults[static_cast<size_t>(i)].Descrip);
        }
        EXPECT_EQ(loaded.ComPortNo, c.resumeValuesRead ? 3 : 6);
        EXPECT_EQ(loaded.GridMode, c.resumeValuesRead ? 1 : 0);
        EXPECT_EQ(loaded.BoxMask, c.resumeValuesRead ? 0x8011u : 0u);
        EXPECT_EQ(loaded.BalanceTime, c.resumeValuesRead ? 45001.75 : 0);
    }
    QFile::remove(path);
    AppContext loaded = Fresh();
    EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Missing);
    EXPECT_EQ(loaded.TestFileName, DefaultTestFile());
}

TEST_F(ConfigFile, NameIsReadToItsLengthAndAtMostAHundredBytes) {
    // Files as old programs wrote them: L counted characters, and names longer than the
    // reader's 100 bytes, or older and longer bytes behind the name, occur.
    struct Case {
        QByteArray stored;
        int16_t length;
        QString read;
    };
    const QString longChinese = QString(60, QChar(0x5E94));  // 应 x 60 = 120 bytes
    const QString straddle = QString(99, 'a') + QStringLiteral("变z");
    // The limit of 100 applies to bytes, the length word to decoded characters. Sixty characters
    // stored in 120 bytes with length 60 therefore read as 50, not 30. A length beyond the stored
    // text gives the whole text, and a negative one gives an empty name.
    const Case cases[] = {
        {"/data/abcdefghij/older-and-longer.TST", 12, "/data/abcdef"},
        {EncodeGbk(longChinese), 60, QString(50, QChar(0x5E94))},
        {EncodeGbk(straddle), 101, QString(99, 'a')},  // byte 100 is half of a character
        {"/x.TST", 40, "/x.TST"},
        {"/x.TST", -4, QString()},
    };
    // With an empty name the saved file ends exactly where a name starts, so each case can simply
    // append its bytes.
    saved.TestFileName.clear();
    ASSERT_TRUE(SaveConfig(saved));
    const QByteArray fixedPart = FileBytes(path);
    for (const Case& c : cases) {
        QByteArray bytes = fixedPart + c.stored;
        PutI16(bytes, 50321, c.length);
        ASSERT_TRUE(WriteBytes(path, bytes));
        AppContext loaded = Fresh();
        EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Loaded);
        EXPECT_EQ(loaded.TestFileName, c.read) << c.stored.toStdString();
    }
}

TEST_F(ConfigFile, OnlyANameThatComesBackWholeIsStored) {
    struct Case {
        QString name;
        StorablePath verdict;
    };
    // The limit counts GBK bytes: 100 letters fit, but 99 letters and one Chinese character make
    // 101.
    const Case cases[] = {
        {QStringLiteral("/home/用户/试验 1.TST"), StorablePath::Ok},
        {QStringLiteral("/tmp/ёлка.TST"), StorablePath::Ok},  // Cyrillic is in GBK
        {QString(100, 'a'), StorablePath::Ok},
        {QStringLiteral("/tmp/试验\U0001F600.TST"), StorablePath::NotGbk},
        {QStringLiteral("/tmp/한국.TST"), StorablePath::NotGbk},
        {QString(99, 'a') + QStringLiteral("变"), StorablePath::TooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(CheckStorablePath(c.name), c.verdict);
        EXPECT_EQ(StorablePathText(c.name, c.verdict).isEmpty(), c.verdict == StorablePath::Ok);
        saved.TestFileName = c.name;
        // Saving succeeds even if the name cannot be stored; the file then holds an empty name
        // with length 0.
        ASSERT_TRUE(SaveConfig(saved));
        const QByteArray bytes = FileBytes(path);
        const QByteArray stored = c.verdict == StorablePath::Ok ? EncodeGbk(c.name) : QByteArray();
        // Never bytes that would name another file: the whole name or none.
        EXPECT_EQ(bytes.mid(kConfigNameOffset), stored);
        // At most 100 bytes are stored, so the length fits in the low byte and the high byte is
        // zero.
        EXPECT_EQ(bytes.mid(50321, 2), QByteArray(1, char(stored.size())) + '\0');  // L in bytes
        AppContext loaded = Fresh();
        EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Loaded);
        EXPECT_EQ(loaded.TestFileName, c.verdict == StorablePath::Ok ? c.name : QString());
    }
}

TEST_F(ConfigFile, StoredSpeedWordIsIgnored) {
    ASSERT_TRUE(SaveConfig(saved));
    QByteArray bytes = FileBytes(path);
    // Puts 9600 where the program writes 1200 (0x04B0). Loading must accept it, and the next save
    // must write 1200 again.
    PutI16(bytes, 50317, 9600);
    ASSERT_TRUE(WriteBytes(path, bytes));
    AppContext loaded = Fresh();
    EXPECT_EQ(LoadConfig(loaded), ConfigStatus::Loaded);
    ASSERT_TRUE(SaveConfig(loaded));
    EXPECT_EQ(FileBytes(path).mid(50317, 2), QByteArray("\xB0\x04", 2));
}

TEST_F(ConfigFile, FailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(SaveConfig(saved));
    const QByteArray before = FileBytes(path);
    // A changed value makes the new content differ from the old, so an overwrite in place would
    // show in the comparison.
    saved.ComPortNo = 9;
    {
        // The limit is well below the 50 KB of the file, so the write fails partway. The inner
        // scope lifts it before the later save, which must succeed.
        FileSizeLimit full(20000);
        EXPECT_FALSE(SaveConfig(saved));
    }
    EXPECT_EQ(FileBytes(path), before);
    // Nothing else may remain in the folder, such as a half-written temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"4610.ztc"});
    // A data folder that is missing is made on demand.
    saved.DataFolder = dir.filePath("new/sub");
    EXPECT_TRUE(SaveConfig(saved));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("new/sub/4610.ztc")));
}

TEST(DataFolder, FoldersAreMadeOnDemand) {
    QTemporaryDir dir;
    EXPECT_TRUE(DefaultDataFolder().endsWith("/zt4610"));
    const QString nested = dir.filePath("a/b/c");
    EXPECT_TRUE(EnsureFolder(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_FALSE(EnsureFolder(QString()));
    // BackupFolder() creates the folder as well as naming it; the next line relies on that.
    EXPECT_EQ(BackupFolder(nested), nested + "/Temp");
    EXPECT_TRUE(QFileInfo(nested + "/Temp").isDir());
    // A regular file cannot contain a folder, and the empty path returned is how the failure is
    // reported.
    ASSERT_TRUE(WriteBytes(dir.filePath("file"), "x"));
    EXPECT_TRUE(BackupFolder(dir.filePath("file")).isEmpty());
}

}  // namespace
}  // namespace zt
