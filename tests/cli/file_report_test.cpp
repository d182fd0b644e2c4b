// check and info judge a file by its path as they judge its bytes in memory (the form the
// tool fuzzer runs): the same lines on both streams and the same exit status. And what a
// path names that is no file is refused at once, without waiting on it.
#include "cli/file_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QTextStream>
#include <functional>

#include "../model/model_fixture.h"
#include "cli/cli_command.h"
#include "cli/command_line.h"
#include "model/config_file.h"
#include "model/file_io.h"
#include "model/test_document.h"
#include "model/test_file.h"
#include "model/test_header.h"

namespace zt::cli {
namespace {

using testing::PutI16;

// What one command run left behind. The code stays at -1 until Capture stores the value the run
// returned.
struct Printed {
    int code = -1;
    QString out;
    QString err;
};

// The streams write into the strings of the local result, so that result is declared first and
// outlives them. Both are flushed before it is handed back for comparison.
template <typename Run>
Printed Capture(Run run) {
    Printed printed;
    QTextStream out(&printed.out);
    QTextStream err(&printed.err);
    Streams io{out, err};
    printed.code = run(io);
    out.flush();
    err.flush();
    return printed;
}

// Three separate EXPECTs, so a difference in the exit status does not hide one in the texts.
void ExpectSame(const Printed& byPath, const Printed& inMemory) {
    EXPECT_EQ(byPath.code, inMemory.code);
    EXPECT_EQ(byPath.out, inMemory.out);
    EXPECT_EQ(byPath.err, inMemory.err);
}

class FileReportTest : public ::testing::Test {
  protected:
    // Makes the two good images that the cases start from: a test file with a header and three
    // passes, the second with an empty note, and a configuration. An ASSERT that fails here keeps
    // the test body from running.
    void SetUp() override {
        AppContext ctx;
        testing::SetUpTest(ctx, {0, 4, 15});
        ctx.TestFileName = dir.filePath("run.TST");
        ASSERT_TRUE(ctx.WriteHeader(ctx).status);
        for (int n = 1; n <= 3; ++n) {
            testing::FillPass(ctx, n, n == 2 ? QString() : QStringLiteral("加载-%1").arg(n));
            ASSERT_EQ(ctx.AppendPass(ctx, ctx.SampleBlocks).status, AppendStatus::Ok);
        }
        TestDocument::ReleaseWriterLock();
        testBytes = testing::FileBytes(ctx.TestFileName);
        // Set after the test file has been read back, so those bytes were made without it.
        ctx.ComPortNo = 2;
        configBytes = ConfigFileBytes(ctx);
    }
    QTemporaryDir dir;
    QByteArray testBytes;
    QByteArray configBytes;
};

// The path run is compared with two reports on the same bytes, one judged from the buffer alone
// and one with the bytes handed over as well. The expected status stands in the table, so three
// equal but wrong results still fail.
TEST_F(FileReportTest, ThePathIsJudgedAsItsBytesInMemory) {
    struct Case {
        const char* name;
        std::function<QByteArray()> bytes;
        int code;
    };
    const Case cases[] = {
        {"test file", [&] { return testBytes; }, kExitOk},
        {"configuration file", [&] { return configBytes; }, kExitOk},
        // Longer than the head the path form reads: the memory form is given all of it.
        {"configuration file with bytes behind it",
         [&] { return configBytes + QByteArray(20000, 'x'); }, kExitOk},
        {"foreign text", [] { return QByteArray("a note, not a file of this program\n"); },
         kExitProblems},
        {"damaged count",
         [&] {
             QByteArray b = testBytes;
             // The file holds three passes, so a stored count of 5 contradicts its contents.
             PutI16(b, kSampleCountOffset, 5);
             return b;
         },
         kExitProblems},
        {"block of another box",
         [&] {
             QByteArray b = testBytes;
             // The write lands one block length past the start of the record, at its second block.
             // The number 9 is not among the 0, 4 and 15 given to SetUpTest.
             PutI16(b, SampleRecordOffset(3, 2) + kSampleBlockSize, 9);
             return b;
         },
         kExitProblems},
        {"configuration with unusable boxes",
         [&] {
             QByteArray b = configBytes;
             // Clears the same four bytes in the records of boxes 5 and 11. Four bytes replace
             // four, so the size and the later offsets stay as they were.
             for (const int box : {5, 11})
                 b.replace(40 + box * kBoxRecordSize + 1427, 4, QByteArray(4, '\0'));
             return b;
         },
         kExitProblems},
        {"empty", [] { return QByteArray(); }, kExitProblems},
    };
    const QString path = dir.filePath("given");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes();
        ASSERT_TRUE(testing::WriteBytes(path, bytes));
        // QBuffer keeps a pointer to the array and no copy, so the bytes need a variable that
        // outlives the buffer.
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(kReadFlags));
        const FileReport read = JudgeFile(buffer);
        const FileReport held = JudgeFile(buffer, bytes);
        // Each command is paired with the function that prints its report. Only the first pair
        // spells out its type, so both print functions must have the same signature.
        for (const auto& [command, print] :
             {std::pair{&kCheckCommand, &PrintCheck}, {&kInfoCommand, &PrintInfo}}) {
            SCOPED_TRACE(command->name);
            const Printed byPath =
                Capture([&](Streams& io) { return RunCommand(*command, {path}, io); });
            EXPECT_EQ(byPath.code, c.code) << byPath.err.toStdString();
            // Without this, two empty outputs would count as equal.
            EXPECT_FALSE((byPath.out + byPath.err).isEmpty());
            for (const FileReport* report : {&read, &held})
                ExpectSame(byPath, Capture([&](Streams& io) { return print(path, *report, io); }));
        }
    }
}

// Nothing ever writes to the FIFO and /dev/zero has no end, so a command that opened the one or
// read the other to its end would hang here.
TEST_F(FileReportTest, WhatIsNoFileIsRefusedWithoutWaiting) {
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char* says;
    };
    const Case cases[] = {
        {fifo, ": is a FIFO, not a regular file\n"},
        {dir.path(), ": is a folder, not a file\n"},
        {QStringLiteral("/dev/zero"), ": is a character device, not a regular file\n"},
        {dir.filePath("none.TST"), ": no such file\n"},
    };
    for (const Case& c : cases) {
        for (const Command* command : {&kCheckCommand, &kInfoCommand}) {
            SCOPED_TRACE((c.path + u' ' + QLatin1StringView(command->name)).toStdString());
            const Printed printed =
                Capture([&](Streams& io) { return RunCommand(*command, {c.path}, io); });
            EXPECT_EQ(printed.code, kExitNoFile);
            EXPECT_TRUE(printed.out.isEmpty()) << printed.out.toStdString();
            // The whole error text is compared, so nothing may be printed besides the path and the
            // reason.
            EXPECT_EQ(printed.err, c.path + QLatin1StringView(c.says));
        }
    }
}

}  // namespace
}  // namespace zt::cli
