// The journal file on its own (its lines, its size limit) and the line diagnosis worked
// out from journal lines.
#include "link/journal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include "link/line_diagnosis.h"

namespace zt {
namespace {

class JournalFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    [[nodiscard]] QString Path() const { return dir.filePath(QStringLiteral("run.log")); }
    QTemporaryDir dir;
};

TEST_F(JournalFile, LinesAreUtf8WithIsoTimesAndOneLineEach) {
    const QDateTime at(QDate(2024, 3, 9), QTime(14, 5, 6, 789), QTimeZone(8 * 3600));
    {
        Journal j(Path(), kDefaultJournalLimitBytes, [&] { return at; });
        j.Write(QStringLiteral("message"),
                QStringLiteral("警告: 2号机传送采样数据错误\r 错误代码：4"));
        j.Write(QStringLiteral("end"), QStringLiteral("sampling"));
        // Written as it goes: another reader sees both lines before the journal is closed.
        EXPECT_EQ(ReadJournal(Path()).size(), 2);
    }
    EXPECT_EQ(
        ReadJournal(Path()),
        (QStringList{
            "2024-03-09T14:05:06.789+08:00 message 警告: 2号机传送采样数据错误 /  错误代码：4",
            "2024-03-09T14:05:06.789+08:00 end sampling"}));
    const JournalLine l = SplitJournalLine(ReadJournal(Path())[1]);
    EXPECT_EQ(l.time, at);
    EXPECT_EQ(l.event, QStringLiteral("end"));
    EXPECT_EQ(l.details, QStringLiteral("sampling"));
}

TEST_F(JournalFile, AppendsToWhatAnEarlierRunLeft) {
    Journal(Path()).Write(QStringLiteral("begin"), QStringLiteral("search"));
    Journal(Path()).Write(QStringLiteral("end"), QStringLiteral("search"));
    const QStringList lines = ReadJournal(Path());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" begin search")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" end search")));
}

// A weekend of passes into a small limit: the file never passes it, keeps whole lines
// only, and what is left is the newest part, up to the very last line.
TEST_F(JournalFile, NeverGrowsPastItsLimitAndDropsTheOlderHalf) {
    constexpr qint64 kLimit = 8192;
    Journal j(Path(), kLimit);
    qint64 largest = 0;
    for (int n = 1; n <= 2000; ++n) {
        j.Write(QStringLiteral("pass"), QStringLiteral("n=%1 stored=%1").arg(n));
        largest = std::max(largest, QFileInfo(Path()).size());
    }
    EXPECT_LE(largest, kLimit);
    const QStringList lines = ReadJournal(Path());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" pass n=2000 stored=2000")));
    // About half the limit or more survives each cut.
    EXPECT_GE(QFileInfo(Path()).size(), kLimit / 2 - 100);
    const QRegularExpression whole(QStringLiteral("^\\S+ pass n=(\\d+) stored=\\1$"));
    int previous = 0;
    for (const QString& line : lines) {
        const auto m = whole.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), previous == 0 ? m.captured(1).toInt() : previous + 1);
        previous = m.captured(1).toInt();
    }
}

TEST(JournalPath, IsTheTestFileWithTheSuffixLog) {
    EXPECT_EQ(JournalPathFor(QStringLiteral("/data/梁A.TST")), QStringLiteral("/data/梁A.log"));
    EXPECT_EQ(JournalPathFor(QStringLiteral("/data/run")), QStringLiteral("/data/run.log"));
    EXPECT_EQ(JournalPathFor(QStringLiteral("/data/run.2.tst")), QStringLiteral("/data/run.2.log"));
}

QStringList Stamped(const QStringList& lines) {
    QStringList out;
    for (const QString& l : lines)
        out << QStringLiteral("2024-03-09T14:05:06.789+08:00 ") + l;
    return out;
}

TEST(LineDiagnosisFromJournal, CountsPerBoxOverTheLastPasses) {
    const QStringList lines = Stamped({
        "measure boxes=2",  // a pass outside the last two
        "reply box=1 want=74 got=74 ms=900",
        "measure boxes=2",
        "reply box=1 want=74 got=74 ms=700",
        "reply box=2 want=74 got=30 ms=3000 short",
        "retry box=2 try=1 reason=short",
        "reply box=2 want=74 got=74 ms=800 foreign=3",
        "measure boxes=2",
        "reply box=1 want=74 got=74 ms=640",
        "reply box=2 want=74 got=74 ms=1000",
        "reject box=2 try=1 code=4",
        "message 2号机传送采样数据错误 /  错误代码：4",
    });
    const LineDiagnosis d = DiagnoseJournal(lines, 2);
    EXPECT_EQ(d.passes, 2);
    const BoxDiagnosis& one = d.boxes[0];
    EXPECT_EQ(one.exchanges, 2);
    EXPECT_EQ(one.retries + one.rejected + one.incomplete, 0);
    EXPECT_DOUBLE_EQ(one.MeanReplyMs(), 670.0);
    const BoxDiagnosis& two = d.boxes[1];
    EXPECT_EQ(two.exchanges, 3);
    EXPECT_EQ(two.retries, 1);
    EXPECT_EQ(two.rejected, 1);
    EXPECT_EQ(two.incomplete, 1);
    // The time-out of the short reply is no reply time.
    EXPECT_DOUBLE_EQ(two.MeanReplyMs(), 900.0);
    EXPECT_EQ(d.Rows(), (QStringList{"1\t2\t0\t0\t0\t670.0", "2\t3\t1\t1\t1\t900.0"}));
    // All of it, and more passes than the journal holds, count every line.
    EXPECT_EQ(DiagnoseJournal(lines, 0).boxes[0].exchanges, 3);
    EXPECT_EQ(DiagnoseJournal(lines, 50).passes, 3);
}

}  // namespace
}  // namespace zt
