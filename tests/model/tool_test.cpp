// zt4610-tool run as a program on files the model writes, and on damaged copies.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "model/config_file.h"
#include "model/gbk_text.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::PutI16;
using testing::PutU32;
using testing::SetUpTest;
using testing::WriteBytes;

using Result = testing::ToolRun;

Result Tool(const QStringList& args) {
    return testing::RunTool(args);
}

// Each test gets a fresh temporary folder holding one test file with three samples and one
// configuration file, both written by the model's own code. The expected texts below depend on
// these contents, so a change in SetUp must be carried through to them.
class ToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test = dir.filePath("run.TST");
        config = dir.filePath("4610.ztc");
        // Box indexes count from 0 here, while the tool prints box numbers from 1: {0, 4, 15}
        // appears as boxes 1, 5, 16. As a mask these are bits 0, 4 and 15, which is 0x8011.
        SetUpTest(ctx, {0, 4, 15});
        ASSERT_TRUE(CreateTestHeader(ctx, test));
        for (int k = 1; k <= 3; ++k) {
            // Pass 2 gets an empty note on purpose, so that info has to report 2 of 3 samples with
            // a note.
            FillPass(ctx, k, k == 2 ? QString() : QStringLiteral("加载-%1").arg(k));
            // Index 4 is box 5 and index 2 is its point 3. The mark is set after FillPass, so the
            // pass's own values cannot replace it, and before AppendSample, so that it reaches the
            // file.
            ctx.SampleBlocks[4].Readings[2] = kOverflowMark;
            ASSERT_EQ(AppendSample(ctx, test), AppendStatus::Ok);
        }
        // These fields must be set before SaveConfig, because the info test looks for COM2 and the
        // path of the test file in what the saved configuration yields.
        ctx.DataFolder = dir.path();
        ctx.ComPortNo = 2;
        ctx.TestFileName = test;
        ASSERT_TRUE(SaveConfig(ctx, config));
    }
    QTemporaryDir dir;
    AppContext ctx;
    QString test;
    QString config;
};

TEST_F(ToolTest, CheckAcceptsWhatTheProgramWrites) {
    // Each file must pass check with status 0; the output is streamed into the failure message,
    // since the child's text is the only clue to the cause.
    for (const QString& path : {test, config}) {
        const Result r = Tool({"check", path});
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("valid")) << r.out.toStdString();
    }
    // The kind comes from the bytes, not the name.
    const QString renamed = dir.filePath("looks-like.TST");
    // A configuration under a test file's extension: a tool that went by the name would call it a
    // damaged test file.
    ASSERT_TRUE(QFile::copy(config, renamed));
    EXPECT_TRUE(Tool({"check", renamed}).out.contains("valid configuration file"));
}

TEST_F(ToolTest, CheckRefusesEachDamageWithALine) {
    // The intact bytes are read once. Each case damages its own copy, so no case sees the damage
    // of another.
    const QByteArray goodTest = FileBytes(test);
    const QByteArray goodConfig = FileBytes(config);
    struct Case {
        const char* name;
        bool isTest;
        // A std::function rather than a plain function pointer, because the end mark case captures
        // endMark.
        std::function<void(QByteArray&)> damage;
        const char* says;
    };
    // The header's size depends on the number of boxes, so the 3 must match the three boxes of
    // SetUp. The end mark is looked for four bytes before the header's end.
    const qsizetype endMark = TestHeaderSize(3) - 4;
    // Offsets are absolute positions in the file. For instance, writing 2 at offset 69 leaves the
    // mask at 71 still naming three boxes, so the two disagree. The mask 0x100011 has bits 0, 4
    // and 20: still three boxes, but bit 20 is box 21. Chopping 300 bytes spoils sample 3 only,
    // hence 2 complete ones. The 9 written 275 bytes into sample 2 lands where its second block
    // should name box 5.
    const Case cases[] = {
        {"test marker", true, [](QByteArray& b) { b[21] = 'x'; }, "marker"},
        {"test end mark", true, [&](QByteArray& b) { b[endMark] = 0; }, "end mark"},
        {"N against mask", true, [](QByteArray& b) { PutI16(b, 69, 2); }, "box mask"},
        {"negative count", true, [](QByteArray& b) { PutI16(b, 67, -1); }, "negative"},
        {"cut in the header", true, [](QByteArray& b) { b.truncate(5000); }, "shorter than"},
        {"cut in the samples", true, [](QByteArray& b) { b.chop(300); }, "holds 2 complete"},
        {"block of another box", true,
         [](QByteArray& b) { PutI16(b, SampleRecordOffset(3, 2) + 275, 9); }, "sample 2, block 2"},
        {"config end text", false, [](QByteArray& b) { b[50312] = 'e'; }, "END"},
        {"config box 6 unusable", false,
         [](QByteArray& b) { b.replace(40 + 5 * kBoxRecordSize + 1427, 4, QByteArray(4, '\0')); },
         "box 6"},
        {"config cut", false, [](QByteArray& b) { b.truncate(50000); }, "shorter than"},
        // A mask naming box 21 with the right number of boxes is not a count mismatch.
        {"test mask beyond box 16", true, [](QByteArray& b) { PutU32(b, 71, 0x100011); },
         "names boxes above 16 (21)"},
        {"config mask beyond box 16", false, [](QByteArray& b) { PutU32(b, 36, 0x108011); },
         "names boxes above 16 (21)"},
        {"config name length 200", false, [](QByteArray& b) { PutI16(b, 50321, 200); },
         "length 200 at offset 50321 is outside 0..100"},
        {"config name length -5", false, [](QByteArray& b) { PutI16(b, 50321, -5); },
         "length -5 at offset 50321 is outside 0..100"},
        {"empty", true, [](QByteArray& b) { b.clear(); }, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QByteArray shares its data until written to, so the damage detaches this copy and leaves
        // the good bytes alone.
        QByteArray bytes = c.isTest ? goodTest : goodConfig;
        c.damage(bytes);
        // The name has no extension and is reused for every case, so the kind of file can be told
        // from its bytes alone.
        const QString path = dir.filePath("damaged");
        ASSERT_TRUE(WriteBytes(path, bytes));
        const Result r = Tool({"check", path});
        // Status 1 means the file was read and found bad. Status 2, in the command line table
        // below, is for wrong arguments and files that cannot be opened.
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        // Exactly one newline: a refusal is a single line, with no second message after it.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        // info has to refuse the same bytes with the very same text as check, so the two commands
        // cannot drift apart in what they accept.
        const Result info = Tool({"info", path});
        EXPECT_EQ(info.code, 1);
        EXPECT_EQ(info.err, r.err);
    }
}

TEST_F(ToolTest, InfoSummarisesBothKinds) {
    const Result t = Tool({"info", test});
    EXPECT_EQ(t.code, 0);
    // The texts include the padding between label and value, so a change to the column layout of
    // info fails here too.
    for (const char* s : {"test data file", "3 (1, 5, 16)", "samples:       3",
                          "2 of 3 samples have a note", "first sample:", "last sample:"})
        EXPECT_TRUE(t.out.contains(s)) << s << "\n" << t.out.toStdString();
    const Result c = Tool({"info", config});
    EXPECT_EQ(c.code, 0);
    for (const char* s :
         {"configuration file", "COM2", "0 (compact)", "boxes 1, 5, 16", " 16  1-10"})
        EXPECT_TRUE(c.out.contains(s)) << s << "\n" << c.out.toStdString();
    // The configuration stores the path of the last test file, which SetUp put into TestFileName.
    EXPECT_TRUE(c.out.contains(test));
}

TEST_F(ToolTest, DumpPrintsTheReadingsOfASample) {
    // Without --sample the last sample is printed, here number 3.
    const Result last = Tool({"dump", test});
    EXPECT_EQ(last.code, 0);
    EXPECT_TRUE(last.out.startsWith("sample 3 of 3\n")) << last.out.toStdString();
    EXPECT_TRUE(last.out.contains("note \"加载-3\""));
    EXPECT_TRUE(last.out.contains("point  3  999999  (overflow)"));
    EXPECT_TRUE(last.out.contains("point 10  3159"));  // pass 3, box 16, point 10
    const Result second = Tool({"dump", test, "--sample", "2"});
    EXPECT_TRUE(second.out.startsWith("sample 2 of 3\n"));
    // Sample numbers run from 1 to 3, so 4 is refused. It is status 1, not 2: the number is well
    // formed, but this file does not hold it.
    EXPECT_EQ(Tool({"dump", test, "--sample", "4"}).code, 1);
    EXPECT_EQ(Tool({"dump", config}).code, 1);

    // An old writer cut a note at its 21 bytes inside a character: the half is dropped.
    QByteArray bytes = FileBytes(test);
    // GBK takes two bytes for each of these eleven characters, 22 in all. Keeping 21 leaves ten
    // whole characters and the first byte of the eleventh.
    const QByteArray cut = EncodeGbk(QStringLiteral("一二三四五六七八九十加")).left(21);
    // The note starts 10 bytes into the sample record. Exactly 21 bytes are exchanged for 21, so
    // nothing behind them moves and the file stays valid.
    bytes.replace(SampleRecordOffset(3, 1) + 10, 21, cut);
    ASSERT_TRUE(WriteBytes(test, bytes));
    const Result first = Tool({"dump", test, "--sample", "1"});
    EXPECT_TRUE(first.out.contains("note \"一二三四五六七八九十\"")) << first.out.toStdString();
    // U+FFFD is what a decoder puts in place of a broken character; it would show that the half
    // was decoded instead of dropped.
    EXPECT_FALSE(first.out.contains(QChar(0xFFFD)));
}

// What each command line gives: exit status, and a text each stream holds (nullptr: the
// stream stays empty).
TEST_F(ToolTest, CommandLines) {
    // Run in dir: a file name that begins with "-" is given as it is typed there.
    const QString dashed = QStringLiteral("-run.TST");
    ASSERT_TRUE(QFile::copy(test, dir.filePath(dashed)));
    // Passed as --data so that the record commands work inside the temporary folder and not on the
    // user's own data.
    const QString data = dir.filePath("data");
    struct Case {
        QStringList args;
        int code;
        const char* out;
        const char* err;
    };
    // A FILE that starts with a dash is read as a group of short options, so "-run.TST" fails at
    // '-r'; after "--" it is taken as a name. The scan and record rows are chosen to fail before
    // any device is spoken to, so the table needs no hardware.
    const Case cases[] = {
        {{"--version"}, 0, "zt4610-tool 0.1.0\n", nullptr},
        {{"--help"}, 0, "\nCommands:\n  info FILE", nullptr},
        {{"help"}, 0, "\nExit status:\n  0 ", nullptr},
        {{"help", "dump"}, 0, "Usage: zt4610-tool dump [options] FILE\n", nullptr},
        {{"dump", "--help"}, 0, "--sample <N>", nullptr},
        {{"export", "-h"}, 0, "values, 0 to 9 (default: 0).\n", nullptr},
        {{"record", "--help"}, 0, "The number of passes, 1..32767 (default: 1).\n", nullptr},
        {{"scan", "--help"}, 0, "\nExit status:\n  0  at least one box answered", nullptr},
        {{}, 2, nullptr, "Usage: zt4610-tool COMMAND"},
        {{"frobnicate"}, 2, nullptr, "unknown command 'frobnicate'"},
        {{"help", "frobnicate"}, 2, nullptr, "unknown command 'frobnicate'"},
        {{"--frob"}, 2, nullptr, "unknown option '--frob'"},
        {{"check"}, 2, nullptr, "zt4610-tool check: FILE is missing\n"},
        {{"check", test, config}, 2, nullptr, "unexpected argument '"},
        {{"check", test, "--bogus"}, 2, nullptr, "unknown option '--bogus'"},
        {{"check", "-x", test}, 2, nullptr, "unknown option '-x'"},
        {{"check", dashed}, 2, nullptr, "unknown option '-r'"},
        {{"check", "--", dashed}, 0, "-run.TST: valid test data file\n", nullptr},
        {{"dump", test, "--sample", "abc"}, 2, nullptr, "--sample 'abc'"},
        {{"dump", test, "--sample"}, 2, nullptr, "missing value after '--sample'"},
        {{"dump", test, "--sample=2"}, 0, "sample 2 of 3\n", nullptr},
        {{"dump", test, "--sample", "4"}, 1, nullptr, "no sample 4; the file holds 3"},
        {{"dump", config}, 1, nullptr, "not a test data file"},
        {{"check", dir.filePath("none.TST")}, 2, nullptr, "none.TST: no such file"},
        {{"info", dir.path()}, 2, nullptr, "is a folder"},
        {{"dump", dir.filePath("none.TST")}, 2, nullptr, "no such file"},
        {{"record", "--data", data}, 2, nullptr, "--out FILE.TST is missing"},
        {{"record", "--out=x.TST", "--passes", "0"}, 2, nullptr, "--passes '0': not a whole"},
        {{"record", "--out=x.TST", "--balance", "some"}, 2, nullptr, "--balance 'some'"},
        {{"record", "--out=x.TST", "--port", "2", "--device", "/dev/null"},
         2,
         nullptr,
         "--port or --device, not both"},
        {{"record", "--out", "x.TST", "--overwrite=yes"},
         2,
         nullptr,
         "unexpected value after '--overwrite'"},
        {{"record", "--out", dir.filePath("x.TST"), "--data", data, "--device",
          "/nonexistent/zt4610-port"},
         2,
         nullptr,
         "cannot open the port /nonexistent/zt4610-port"},
        {{"scan", "--port", "0"}, 2, nullptr, "--port '0': port number not 1..32767"},
        {{"scan", "extra"}, 2, nullptr, "unexpected argument 'extra'"},
        // Never "the file is empty" for what only looks empty to stat.
        {{"check", dir.filePath("none.TST")}, 2, nullptr, "no such file"},
        {{"info", dir.path()}, 2, nullptr, ": is a folder, not a file"},
        {{"check", "/dev/zero"}, 2, nullptr, "character device"},
        {{"info", "/proc/self/mem"}, 2, nullptr, "file of the kernel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The working folder is the temporary one, so relative names such as "-run.TST" and
        // "x.TST" resolve there.
        const Result r = testing::RunTool(c.args, dir.path());
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        // The first element spells out std::pair so that the type of the list can be deduced; the
        // second may then be a bare brace list. Both streams are checked for each row, so a
        // success must leave standard error empty and a failure must leave standard output empty.
        for (const auto& [stream, text] : {std::pair{&r.out, c.out}, {&r.err, c.err}}) {
            if (text)
                EXPECT_TRUE(stream->contains(QString::fromUtf8(text))) << stream->toStdString();
            else
                EXPECT_TRUE(stream->isEmpty()) << stream->toStdString();
        }
    }
    // Every record row names x.TST in this folder, relative or in full, and every one is refused,
    // so none may leave the file behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.TST")));
}

TEST_F(ToolTest, HelpOfACommandIsTheSameEitherWay) {
    for (const char* command : {"info", "check", "dump", "export", "scan", "record"}) {
        SCOPED_TRACE(command);
        const Result viaHelp = Tool({"help", command});
        const Result viaOption = Tool({command, "--help"});
        EXPECT_EQ(viaHelp.code, 0);
        EXPECT_EQ(viaHelp.out, viaOption.out);
        // The space after the name makes sure the whole command name was matched.
        EXPECT_TRUE(viaHelp.out.startsWith(QStringLiteral("Usage: zt4610-tool %1 ").arg(command)));
        EXPECT_TRUE(viaHelp.out.contains(QStringLiteral("\nExit status:\n")));
        // The general help lists each command on a line of its own, indented by two spaces; a
        // command left out of that list fails here.
        EXPECT_TRUE(Tool({"--help"}).out.contains(QStringLiteral("\n  %1 ").arg(command)));
    }
}

}  // namespace
}  // namespace zt
