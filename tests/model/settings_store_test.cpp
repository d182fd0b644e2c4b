#include "model/settings_store.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "model/ini_format.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::WriteBytes;

class Settings : public ::testing::Test {
  protected:
    QString IniText() const { return QString::fromUtf8(FileBytes(ini)); }
    QTemporaryDir dir;
    QString ini = dir.filePath("ZT4610应变测量系统.ini");
};

TEST_F(Settings, NewStoreGivesTheDefaults) {
    SettingsStore store(ini);
    EXPECT_EQ(store.ComPort(), 1);
    EXPECT_EQ(store.AlertUpColor(), 255u);
    EXPECT_EQ(store.AlertDnColor(), 255u);
    EXPECT_EQ(store.DotString(), QStringLiteral("0"));
    EXPECT_EQ(store.CurveColor(2), 65280u);
    EXPECT_TRUE(store.RecentFiles().isEmpty());
    EXPECT_EQ(store.PortDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(store.PortDevice(4), QStringLiteral("/dev/ttyS3"));
}

TEST(SettingsLocation, UserStoreIsTheApplicationsIniFile) {
    // Only the name: nothing is written by opening the store.
    EXPECT_TRUE(
        SettingsStore().FileName().endsWith(QStringLiteral("/zt4610/ZT4610应变测量系统.ini")));
}

TEST_F(Settings, ValuesThatAreNotNumbersCountAsMissing) {
    ASSERT_TRUE(WriteBytes(ini,
                           "[Print Set]\nComPort=abc\nAlertUpColor=12x\nAlertDnColor=\n"
                           "CurveColor0=\nDotString=0.00\n"));
    SettingsStore store(ini);
    EXPECT_EQ(store.ComPort(), 1);
    EXPECT_EQ(store.AlertUpColor(), 255u);
    EXPECT_EQ(store.AlertDnColor(), 255u);
    EXPECT_EQ(store.CurveColor(0), 0u);
    EXPECT_EQ(store.DotString(), QStringLiteral("0.00"));
    for (const char* port : {"0", "-2", "70000"}) {
        ASSERT_TRUE(WriteBytes(ini, QByteArray("[Print Set]\nComPort=") + port + "\n"));
        EXPECT_EQ(SettingsStore(ini).ComPort(), 1) << port;
    }
}

TEST_F(Settings, FileHoldsTheSectionsAndKeysAsNamed) {
    {
        SettingsStore store(ini);
        store.SetComPort(3);
        store.SetAlertUpColor(65280);
        store.SetAlertDnColor(16711680);
        store.SetDotString(QStringLiteral("0.000"));
        store.SetCurveColor(3, 16711680);
        store.AddRecent(QStringLiteral("/home/u/试验 1.TST"));
        store.SetPortDevice(9, QStringLiteral("/dev/ttyUSB0"));
    }
    const QString text = IniText();
    for (const char* line :
         {"[Print Set]\n", "ComPort=3\n", "AlertUpColor=65280\n", "AlertDnColor=16711680\n",
          "DotString=0.000\n", "CurveColor3=16711680\n", "[Recent Files]\n", "[Ports]\n",
          "COM9=/dev/ttyUSB0\n"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("RecentFile1=/home/u/试验 1.TST\n")));
    EXPECT_FALSE(text.contains('%'));

    SettingsStore again(ini);
    EXPECT_EQ(again.ComPort(), 3);
    EXPECT_EQ(again.AlertUpColor(), 65280u);
    EXPECT_EQ(again.DotString(), QStringLiteral("0.000"));
    EXPECT_EQ(again.PortDevice(9), QStringLiteral("/dev/ttyUSB0"));
    again.SetPortDevice(9, QString());
    EXPECT_EQ(again.PortDevice(9), QStringLiteral("/dev/ttyS8"));
}

TEST_F(Settings, HandWrittenStoreIsRead) {
    ASSERT_TRUE(WriteBytes(ini,
                           "; kept by hand\r\n[Print Set]\r\nComPort = 2\r\n"
                           "[Recent Files]\r\nRecentFile1=C:\\tests\\a.TST\r\n"
                           "RecentFile2=/b.TST\r\n"));
    SettingsStore store(ini);
    EXPECT_EQ(store.ComPort(), 2);
    EXPECT_EQ(store.RecentFiles(), (QStringList{"C:\\tests\\a.TST", "/b.TST"}));
}

TEST_F(Settings, StoreWrittenByQtsOwnIniFormatIsRead) {
    {
        QSettings qt(ini, QSettings::IniFormat);
        qt.setValue(QStringLiteral("Print Set/ComPort"), 4);
        qt.setValue(QStringLiteral("Recent Files/RecentFile1"),
                    QStringLiteral("/home/u/试验 1.TST"));
        qt.setValue(QStringLiteral("Ports/COM4"), QStringLiteral("/dev/ttyUSB1"));
    }
    ASSERT_TRUE(IniText().contains(QStringLiteral("[Print%20Set]"))) << IniText().toStdString();
    SettingsStore store(ini);
    EXPECT_EQ(store.ComPort(), 4);
    EXPECT_EQ(store.RecentFiles(), QStringList{QStringLiteral("/home/u/试验 1.TST")});
    EXPECT_EQ(store.PortDevice(4), QStringLiteral("/dev/ttyUSB1"));
    // The next write puts the names as they stand, and nothing is lost on the way.
    store.SetDotString(QStringLiteral("0.0"));
    EXPECT_FALSE(IniText().contains('%')) << IniText().toStdString();
    EXPECT_EQ(SettingsStore(ini).ComPort(), 4);
}

TEST_F(Settings, EncodedNamesMeanThePlainNames) {
    struct Case {
        const char* text;
        int port;
    };
    const Case cases[] = {
        {"[Print%20Set]\nComPort=5\n", 5},
        {"[Print%20set]\nComPort=5\n", 1},  // names keep their case
        {"[Print Set]\nCom%50ort=6\n", 6},
        {"[Print%U0020Set]\n%U0043omPort=7\n", 7},
        {"[Print%2xSet]\nComPort=8\n", 1},  // not an encoding: a section of its own
        {"[Print Set%]\nComPort=8\n", 1},
        {"[Print%2]\nComPort=8\n", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A file of its own each: Qt keeps a store it read until the file's size or time
        // changes, and two cases may differ in neither.
        const QString file = dir.filePath(QStringLiteral("case%1.ini").arg(++n));
        ASSERT_TRUE(WriteBytes(file, c.text));
        EXPECT_EQ(SettingsStore(file).ComPort(), c.port) << c.text;
    }
}

// Names that hold what the reader decodes or the line cannot carry come back as they
// were: the writer escapes them (a fuzzed file of "A%2553" read as "A%53" was written back
// as "A%53" and read as "AS").
TEST(IniNames, EveryNameComesBackAsItWas) {
    QSettings::SettingsMap map;
    for (const char* name : {"Print Set/A%53", "Print Set/50%", "Print Set/x=y", "S%41/k",
                             "Print Set/tab\there", "Print Set/ComPort"})
        map.insert(QString::fromUtf8(name).replace(QStringLiteral("\\t"), QStringLiteral("\t")),
                   QStringLiteral("v"));
    // Half a surrogate pair, as a "%U" escape of Qt's own format reads: no UTF-8 holds it.
    map.insert(QStringLiteral("Print Set/half") + QChar(0xDDDD), QStringLiteral("v"));
    QByteArray bytes;
    QBuffer out(&bytes);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WritePlainIni(out, map));
    // Names of ours are written as they stand.
    EXPECT_TRUE(bytes.contains("\nComPort=v\n")) << bytes.toStdString();
    // The others as Qt's own format escapes them: "%" and two upper-case hex digits, "%U"
    // and four for half a pair.
    for (const char* line :
         {"\nA%2553=v\n", "\nx%3Dy=v\n", "\ntab%09here=v\n", "[S%2541]\n", "\nhalf%UDDDD=v\n"})
        EXPECT_TRUE(bytes.contains(line)) << line << " in " << bytes.toStdString();
    QBuffer in(&bytes);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QSettings::SettingsMap back;
    ASSERT_TRUE(ReadPlainIni(in, back));
    EXPECT_EQ(back.keys(), map.keys()) << bytes.toStdString();
}

// "\x" in a quoted value takes two hex digits or stands for "x": it swallowed half of a
// surrogate pair after it, and the value came back from the writer as another.
TEST(IniValues, AnEscapeTakesOnlyHexDigits) {
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const struct {
        QString line;
        QString value;
    } cases[] = {
        {QStringLiteral("k=\"a\\x41b\""), QStringLiteral("aAb")},
        {QStringLiteral("k=\"a\\xZ1\""), QStringLiteral("axZ1")},
        {QStringLiteral("k=\"a\\x") + pair + u'"', QStringLiteral("ax") + pair},
    };
    for (const auto& c : cases) {
        QByteArray bytes = c.line.toUtf8();
        QBuffer in(&bytes);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QSettings::SettingsMap map;
        ASSERT_TRUE(ReadPlainIni(in, map));
        EXPECT_EQ(map.value(QStringLiteral("k")).toString(), c.value) << bytes.toStdString();
    }
}

QSettings::SettingsMap ReadThroughDevice(QByteArray bytes) {
    QBuffer in(&bytes);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QSettings::SettingsMap map;
    EXPECT_TRUE(ReadPlainIni(in, map));
    return map;
}

QSettings::SettingsMap ReadBytes(const QByteArray& bytes) {
    QSettings::SettingsMap map;
    ReadPlainIni(bytes, map);
    return map;
}

// QSettings reads and writes through a device; the fuzzer and anything else on bytes use
// the forms on bytes: both give the same map and the same text.
TEST(IniText, DeviceFormsAreTheFormsOnBytes) {
    const char* const texts[] = {
        "",
        "[Print Set]\nComPort=3\nDotString=0.00\n\n[Recent Files]\nRecentFile1=/a b.TST\n",
        "top=1\n[Print%20Set]\n%U0043omPort=7\n; note\n# note\n[S]\nk = \" v \\n\\x41\"\n",
        "[A/b]\nc=1\n[A]\nd=2\n[]\ne=3\nno line end",
        "[Z]\nb=1\na=2\nb=3\r\n[Y]\nx=\"\\\"q\\\"\"\n",
    };
    for (const char* text : texts) {
        const QSettings::SettingsMap map = ReadBytes(text);
        EXPECT_EQ(ReadThroughDevice(text), map) << text;
        QByteArray written;
        QBuffer out(&written);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WritePlainIni(out, map));
        EXPECT_EQ(written, PlainIniBytes(map)) << text;
    }
}

// Each section is written once, its head and then its keys, the sections in the order of
// their names as written: a section's keys may lie apart in the map ("A/b/c" sorts between
// "A/a" and "A/c"), and a key that starts with "/" belongs to no section.
TEST(IniText, EachSectionIsWrittenOnceInTheOrderOfItsName) {
    QSettings::SettingsMap map;
    int n = 0;
    for (const char* key : {"/lead", "A/b/c", "A/c", "A/d", "B/x", "a%/y", "k"})
        map.insert(QString::fromUtf8(key), QString::number(++n));
    EXPECT_EQ(PlainIniBytes(map),
              "lead=1\nk=7\n\n[A]\nc=3\nd=4\n\n[A/b]\nc=2\n\n[B]\nx=5\n\n[a%25]\ny=6\n");
}

// Keys come in any order and may come again (the last one counts), and a section's name
// replaces the longer one before it.
TEST(IniText, LastOfTheSameKeyCounts) {
    const QSettings::SettingsMap map =
        ReadBytes("[Long Section Name]\nb=1\na=2\nb=3\n[S]\nk=4\n[Long Section Name]\nc=5\n");
    const QSettings::SettingsMap expected{{QStringLiteral("Long Section Name/a"), "2"},
                                          {QStringLiteral("Long Section Name/b"), "3"},
                                          {QStringLiteral("Long Section Name/c"), "5"},
                                          {QStringLiteral("S/k"), "4"}};
    EXPECT_EQ(map, expected);
}

// A read into a map that holds keys already replaces those the text has again and keeps
// the others.
TEST(IniText, AReadReplacesTheKeysItReadsAgain) {
    QSettings::SettingsMap map{{QStringLiteral("S/kept"), "old"}, {QStringLiteral("S/k"), "old"}};
    QByteArray bytes = "[S]\nk=new\nk=newer\nadded=1\n";
    QBuffer in(&bytes);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ReadPlainIni(in, map));
    const QSettings::SettingsMap expected{{QStringLiteral("S/added"), "1"},
                                          {QStringLiteral("S/k"), "newer"},
                                          {QStringLiteral("S/kept"), "old"}};
    EXPECT_EQ(map, expected);
}

// The keys and values of one read share their room: each must still be a string of its
// own, ended by a NUL as Qt promises, and a file whose keys take more room than its text
// (a long section over many short keys, quoted values) is read whole.
TEST(IniText, EveryKeyAndValueReadIsAStringOfItsOwn) {
    const QString section(300, u'S');
    QByteArray text = "top=\"a\\tb\"\n[" + section.toUtf8() + "]\n";
    QSettings::SettingsMap expected{{QStringLiteral("top"), QStringLiteral("a\tb")}};
    for (int i = 0; i < 200; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "k" + n + (i % 2 ? "=\"v" + n + "\"\n" : "=v" + n + "\n");
        expected.insert(section + QStringLiteral("/k") + QString::fromLatin1(n),
                        QStringLiteral("v") + n);
    }
    QSettings::SettingsMap map = ReadBytes(text);
    ASSERT_EQ(map, expected);
    for (auto it = map.keyValueBegin(); it != map.keyValueEnd(); ++it) {
        const QString value = it->second.toString();
        EXPECT_EQ(it->first.utf16()[it->first.size()], u'\0') << it->first.toStdString();
        EXPECT_EQ(value.utf16()[value.size()], u'\0') << value.toStdString();
    }
    // Changing what was read changes nothing else, nor what a second read gives.
    for (auto it = map.begin(); it != map.end(); ++it) {
        QString value = it.value().toString();
        value.append(u"!!!!").replace(0, 1, u'#');
        it.value() = value;
    }
    for (auto it = map.cbegin(), e = expected.cbegin(); it != map.cend(); ++it, ++e)
        EXPECT_EQ(it.value().toString(),
                  u'#' + e.value().toString().mid(1) + QStringLiteral("!!!!"));
    EXPECT_EQ(ReadBytes(text), expected);
}
TEST_F(Settings, RecentFilesMoveAsOpened) {
    struct Case {
        const char* name;
        QStringList before;
        QString opened;
        QStringList after;
    };
    const Case cases[] = {
        {"first ever", {}, "a", {"a"}},
        {"new one", {"a", "b"}, "c", {"c", "a", "b"}},
        {"fifth drops the oldest", {"d", "c", "b", "a"}, "e", {"e", "d", "c", "b"}},
        {"third to the head", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
        {"head stays", {"a", "b"}, "a", {"a", "b"}},
        {"exact match only", {"/A.TST"}, "/a.TST", {"/a.TST", "/A.TST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(ini);
        SettingsStore store(ini);
        for (auto it = c.before.crbegin(); it != c.before.crend(); ++it)
            store.AddRecent(*it);
        ASSERT_EQ(store.RecentFiles(), c.before);
        store.AddRecent(c.opened);
        EXPECT_EQ(store.RecentFiles(), c.after);
        EXPECT_EQ(SettingsStore(ini).RecentFiles(), c.after);
    }
}

TEST_F(Settings, RemovedFileLeavesNoGap) {
    struct Case {
        QStringList before;
        QString removed;
        QStringList after;
    };
    const Case cases[] = {
        {{"a"}, "a", {}},
        {{"a", "b", "c", "d"}, "b", {"a", "c", "d"}},
        {{"a", "b", "c"}, "c", {"a", "b"}},
        {{"a", "b"}, "x", {"a", "b"}},
    };
    for (const Case& c : cases) {
        QFile::remove(ini);
        SettingsStore store(ini);
        for (auto it = c.before.crbegin(); it != c.before.crend(); ++it)
            store.AddRecent(*it);
        store.RemoveRecent(c.removed);
        EXPECT_EQ(store.RecentFiles(), c.after) << c.removed.toStdString();
        const qsizetype keys = IniText().count(QStringLiteral("RecentFile"));
        EXPECT_EQ(keys, c.after.size());
    }
}

TEST_F(Settings, FileNameCannotAddKeysOfItsOwn) {
    const QString name = QStringLiteral("/tmp/a\n[Ports]\nCOM1=/dev/evil\r \"q\\x\"\x7f ");
    {
        SettingsStore store(ini);
        store.AddRecent(name);
        store.AddRecent(QStringLiteral(" lead"));
    }
    EXPECT_TRUE(IniText().contains(QStringLiteral("\\x7f"))) << IniText().toStdString();
    SettingsStore store(ini);
    EXPECT_EQ(store.RecentFiles(), (QStringList{" lead", name}));
    EXPECT_EQ(store.PortDevice(1), QStringLiteral("/dev/ttyS0"));
}

}  // namespace
}  // namespace zt
