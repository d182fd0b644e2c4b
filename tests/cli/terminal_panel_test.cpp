// What zt4610-tool record prints: the terminal panel's lines and answers, the progress
// line of stderr, and a whole recording on the simulated line as the terminal shows it.

#include "cli/terminal_panel.h"

#include <QRegularExpression>
#include <QTextStream>

#include "../measure/measure_fixture.h"
#include "cli/record_panel.h"
#include "measure/unattended_record.h"

namespace zt::cli {
namespace {

class TerminalOut : public ::testing::Test {
  protected:
    // Declared before the stream that points to it, so it is built first and destroyed last.
    QString text;
    QTextStream out{&text};
};

// The message's own default does not decide: OkCancel with default Cancel is answered Ok, and
// YesNo with default Yes is answered No. For YesNo the overwrite option picks the answer, and a
// plain Ok message prints no answer line.
TEST_F(TerminalOut, QuestionsAreAnsweredByTheOptionsAndTheAnswerIsPrinted) {
    struct Case {
        MsgButtons buttons;
        MsgAnswer defaultAnswer;
        bool overwrite;
        MsgAnswer answer;
        const char* printed;  // the answer line, empty when none is printed
    };
    const Case cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok, false, MsgAnswer::Ok, ""},
        {MsgButtons::OkCancel, MsgAnswer::Cancel, false, MsgAnswer::Ok, "  → 自动回答：确定\n"},
        {MsgButtons::YesNo, MsgAnswer::Yes, false, MsgAnswer::No, "  → 自动回答：否\n"},
        {MsgButtons::YesNo, MsgAnswer::No, true, MsgAnswer::Yes, "  → 自动回答：是\n"},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel, true, MsgAnswer::Cancel,
         "  → 自动回答：取消\n"},
    };
    for (const Case& c : cases) {
        // The panels of successive cases append to the same string, so it is emptied before each
        // one.
        text.clear();
        TerminalPanel panel(out, c.overwrite);
        Message m;
        m.text = QStringLiteral("问题");
        m.buttons = c.buttons;
        m.defaultAnswer = c.defaultAnswer;
        EXPECT_EQ(panel.ShowMessage(m), c.answer) << c.printed;
        EXPECT_EQ(text, QStringLiteral("问题\n") + QString::fromUtf8(c.printed));
    }
}

// A carriage return in a message becomes a line break with an indent of four blanks. The notice
// has a blank of its own behind the return, which makes five in the expected text. A title is put
// in front with a colon.
TEST_F(TerminalOut, MessagesNoticesAndWaitLinesAreLinesOfTheirOwn) {
    TerminalPanel panel(out, false);
    Message m;
    m.title = QStringLiteral("警告");
    m.text = QStringLiteral("测试文件无法建立:\r/tmp/x.TST");
    (void)panel.ShowMessage(m);
    // The empty time and the box number 2 are not printed by themselves; the machine named in the
    // output comes from the notice text.
    panel.ShowNotice({QDateTime(), 2, QStringLiteral("2号机传送采样数据错误\r 错误代码：4")});
    panel.ShowWaitBox(QStringLiteral("正在进行平衡，请等待..."), QStringLiteral("取消"));
    panel.SetWaitLine(QStringLiteral("请稍候"));
    // This panel drops the second wait line and the status text. RecordPanel, tested below, writes
    // them to the error stream as progress.
    panel.SetWaitSecondLine(QStringLiteral("not printed"));
    panel.SetStatusText(QStringLiteral("not printed"));
    EXPECT_EQ(text, QStringLiteral("警告：测试文件无法建立:\n    /tmp/x.TST\n"
                                   "2号机传送采样数据错误\n     错误代码：4\n"
                                   "正在进行平衡，请等待...\n请稍候\n"));
}

TEST_F(TerminalOut, PassLinesSayWhereEachPassWentAndWhichBoxesFailed) {
    TerminalPanel panel(out, false);
    const QDateTime t(QDate(2024, 3, 1), QTime(9, 5, 7));
    panel.PassFinished({1, t, true, 12, {}});
    // A pass that was not stored shows NOT STORED in place of its sample number, so the 0 given
    // here never appears. The failed boxes are printed with the numbers passed in.
    panel.PassFinished({2, t, false, 0, {3, 16}});
    EXPECT_EQ(text, QStringLiteral("pass 1  2024-03-01 09:05:07  sample 12  unreliable: none\n"
                                   "pass 2  2024-03-01 09:05:07  NOT STORED  unreliable: 3 16\n"));
}

// Progress is one line rewritten in place: carriage return, the escape sequence that erases to the
// end of the line, then the trimmed text without a line break. A lasting line goes to the other
// stream and must first erase the progress, or the two would mix on a terminal.
TEST_F(TerminalOut, ProgressGoesToATerminalOnStderrAndMakesRoomForEveryLine) {
    QString err;
    QTextStream errOut(&err);
    RecordPanel panel(out, errOut, false, true);
    panel.SetStatusText(QStringLiteral("  等待下一次采样(倒计时)……00:00:09 "));
    panel.SetWaitSecondLine(QStringLiteral("2号机"));
    EXPECT_EQ(err, QStringLiteral("\r\x1b[K等待下一次采样(倒计时)……00:00:09\r\x1b[K2号机"));
    err.clear();
    panel.SetWaitLine(QStringLiteral("请稍候"));
    panel.SetWaitLine(QStringLiteral("再等"));
    EXPECT_EQ(err, QStringLiteral("\r\x1b[K"));  // erased once, before the first line
    // Puts progress back on the line, so that the blank text below has something to erase. A blank
    // text only erases and writes nothing new.
    panel.SetStatusText(QStringLiteral("x"));
    err.clear();
    panel.SetStatusText(QStringLiteral(" "));
    EXPECT_EQ(err, QStringLiteral("\r\x1b[K"));
    EXPECT_EQ(text, QStringLiteral("请稍候\n再等\n"));

    QString quiet;
    QTextStream quietOut(&quiet);
    // With the last argument false, as for a piped error stream, neither progress nor clearing it
    // may write a single byte.
    RecordPanel piped(out, quietOut, false, false);
    piped.SetStatusText(QStringLiteral("正在进行采样，请等待..."));
    piped.ClearProgress();
    EXPECT_TRUE(quiet.isEmpty());
}

// A whole recording as the terminal shows it: the balance, one line per pass, and the
// question of a second run over the same file answered "no" without --overwrite.
class TerminalRecording : public MeasureFixture {
  protected:
    // Runs one recording of two passes, a minute apart, and leaves only its own output in text.
    // The file name is the same each time, so a second call in one test meets the file left by the
    // first.
    RecordResult Record(bool overwrite) {
        text.clear();
        TerminalPanel terminal(out, overwrite);
        BoxSession s{ctx, link, clock, terminal, terminal};
        RecordOptions o;
        o.outFile = dir.filePath(QStringLiteral("night.TST"));
        o.passes = 2;
        o.intervalSeconds = 60;
        o.note = QStringLiteral("夜间");
        o.overwrite = overwrite;
        return RunRecording(s, o, {});
    }

    QString text;
    QTextStream out{&text};
};

TEST_F(TerminalRecording, PrintsTheBalanceAndEveryPass) {
    line.AddBox(2);
    ASSERT_EQ(Record(false).end, RecordEnd::Completed);
    EXPECT_TRUE(text.contains(QStringLiteral("正在进行平衡，请等待...\n")));
    // The pattern takes one-digit numbers only, which is enough for two passes, and its anchors
    // work on the single lines split off below.
    const QRegularExpression passLine(QStringLiteral(
        "^pass (\\d)  \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  sample (\\d)  unreliable: none$"));
    QStringList passes;
    for (const QString& l : text.split('\n'))
        if (const auto m = passLine.match(l); m.hasMatch()) passes << m.captured(1) + m.captured(2);
    // Each entry joins pass and sample number: pass 1 with sample 1 gives 11, pass 2 with sample 2
    // gives 22.
    EXPECT_EQ(passes, (QStringList{"11", "22"})) << text.toStdString();

    // The file now exists, so the same options are refused; the run after it replaces the file
    // because overwrite is set.
    ASSERT_EQ(Record(false).end, RecordEnd::Refused);
    EXPECT_TRUE(text.contains(QStringLiteral("没有给出 --overwrite，原文件保持不变。")))
        << text.toStdString();
    ASSERT_EQ(Record(true).end, RecordEnd::Completed);
    EXPECT_TRUE(text.contains(QStringLiteral("  → 自动回答：是\n"))) << text.toStdString();
}

}  // namespace
}  // namespace zt::cli
