// What the operations journal, as a table: each case runs one operation on the line
// thread's own path (here on the caller's thread, over the simulated line at line pace)
// and names the lines, in order, that its journal must hold among the others.
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>

#include "link/journal.h"
#include "measure/balance_download.h"
#include "measure/discovery.h"
#include "measure/line_thread.h"
#include "measure/sample_command.h"
#include "measure_fixture.h"

namespace zt {
namespace {

// Runs an operation through a LineThread and checks the journal that belongs to the recorded test
// file. Each table row pairs a fault arranged on the simulated boxes with an operation and the
// patterns to find. The parameterized test opens a recording, arranges the fault, runs the
// operation to its end and walks the journal once with a cursor that only moves forward, so
// unlisted lines may stand between expected ones. The last test samples without a LineThread and
// expects no journal.
struct JournalCase {
    const char* name;
    std::function<void(sim::BoxLine&)> arrange;
    LineThread::Operation operation;
    QStringList expected;  // patterns of the lines without their time, in order
};

void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

// A keepBytes of -1 leaves the length alone, as the rows with got=74 show. A count of -1 outlasts
// all three tries, while a count of 3 is used up by the first timed pass.
sim::ReplyFaults DataFaults(int keepBytes, bool wrongEnd, int count, QByteArray junk = {}) {
    sim::ReplyFaults f;
    f.keepBytes = keepBytes;
    f.wrongEndByte = wrongEnd;
    f.count = count;
    f.junkBefore = std::move(junk);
    f.dataRepliesOnly = true;
    return f;
}

class JournalEvents : public MeasureFixture, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(JournalEvents, EachEventHasItsLine) {
    const JournalCase& c = GetParam();
    // Boxes count from 0 here and from 1 in the journal, so box 1 is logged as box=2.
    Working({0, 1});
    const QString path = Recording();
    c.arrange(line);
    LineThread thread(
        ctx, [this]() -> OperatorPanel* { return &panel; }, transport, clock);
    ASSERT_TRUE(thread.Run(c.operation));

    const QStringList lines = ReadJournal(JournalPathFor(path));
    const QRegularExpression stamp(QStringLiteral(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}([+-]\\d\\d:\\d\\d|Z) "));
    QStringList bodies;
    for (const QString& l : lines) {
        EXPECT_TRUE(stamp.match(l).hasMatch()) << l.toStdString();
        // Cuts at the first space only: the stamp holds none, but the message texts do.
        bodies << l.mid(l.indexOf(QLatin1Char(' ')) + 1);
    }
    qsizetype at = 0;
    for (const QString& pattern : c.expected) {
        const QRegularExpression want(QLatin1Char('^') + pattern + QLatin1Char('$'));
        while (at < bodies.size() && !want.match(bodies[at]).hasMatch())
            ++at;
        ASSERT_LT(at, bodies.size()) << "no line " << pattern.toStdString() << " in order in\n"
                                     << bodies.join(QLatin1Char('\n')).toStdString();
        // Steps past the matched line so that one line cannot satisfy two patterns, such as the
        // two "measure boxes=2" of the timed run.
        ++at;
    }
}

// Must stay above kCases, whose initialization uses it. The parentheses are escaped because the
// text becomes part of a regular expression.
const QString kDevice = QStringLiteral("simulated line \\(COM1\\)");

const JournalCase kCases[] = {
    {"SinglePassWithAShortReplyAndABoxWhoseRepliesAreRefused",
     [](sim::BoxLine& l) {
         // The first box sends 30 of its 74 bytes once, so a single retry brings the whole reply.
         // The second keeps its full length but has a wrong end byte, is rejected three times and
         // ends as unreliable=2.
         l.Box(0).SetFaults(DataFaults(30, false, 1));
         l.Box(1).SetFaults(DataFaults(-1, true, -1));
     },
     [](BoxSession& s) { (void)SampleCommand(s, SampleRequest{}); },
     {"begin sampling port=COM1 device=" + kDevice, "measure boxes=2",
      "reply box=1 want=74 got=30 ms=\\d+ short", "retry box=1 try=1 reason=short",
      "reply box=1 want=74 got=74 ms=\\d+", "reply box=2 want=74 got=74 ms=\\d+",
      "reject box=2 try=1 code=4", "reject box=2 try=2 code=4", "reject box=2 try=3 code=4",
      "failure box=2 code=4", "message 2号机传送采样数据错误 /  错误代码：4",
      "message 警告: 2号机箱通讯出错!", "pass n=1 stored=1 unreliable=2", "end sampling"}},
    {"TimedRunStoresEveryPassAndNoticesWhatFailed",
     [](sim::BoxLine& l) { l.Box(1).SetFaults(DataFaults(-1, true, 3)); },
     [](BoxSession& s) { (void)SampleCommand(s, TimedRequest(2, 2)); },
     {"begin timed-sampling port=COM1 device=" + kDevice, "measure boxes=2", "failure box=2 code=4",
      "notice 2号机传送采样数据错误 /  错误代码：4", "pass n=1 stored=1 unreliable=2",
      "measure boxes=2", "pass n=2 stored=2", "end timed-sampling"}},
    {"ForeignBytesInFrontOfAReply",
     [](sim::BoxLine& l) {
         // The explicit length is needed because the first byte is zero, where a plain C string
         // would end.
         l.Box(1).SetFaults(DataFaults(-1, false, 1, QByteArray("\x00\x13", 2)));
     },
     [](BoxSession& s) { (void)SampleCommand(s, SampleRequest{}); },
     {"reply box=2 want=74 got=74 ms=\\d+ foreign=2", "pass n=1 stored=1"}},
    {"SearchNamesThePortAndTheBoxesFound",
     [](sim::BoxLine& l) { l.Box(1).SetState(sim::BoxState::Silent); },
     [](BoxSession& s) { (void)FindBoxes(s); },
     {"begin find-boxes port=COM1 device=" + kDevice, "port port=COM1 device=" + kDevice,
      "reply box=1 want=10 got=10 ms=\\d+", "reply box=2 want=10 got=0 ms=2000 short",
      "found mask=0x0001", "end find-boxes"}},
    {"BalanceDownloadAsksAMissingBoxThreeTimes",
     [](sim::BoxLine& l) { l.Box(1).SetState(sim::BoxState::Silent); },
     [](BoxSession& s) { (void)BalanceDownload(s); },
     {"begin balance-download port=COM1 device=" + kDevice, "retry box=2 try=1 reason=state",
      "retry box=2 try=2 reason=state", "retry box=2 try=3 reason=state",
      "message 警告: 2号机丢失,请检查电源状态!", "end balance-download"}},
};

INSTANTIATE_TEST_SUITE_P(Operations, JournalEvents, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Tests and the tool run operations on sessions of their own: without a journal nothing
// is written anywhere.
TEST_F(MeasureFixture, ASessionWithoutAJournalWritesNone) {
    Working({0});
    const QString path = Recording();
    (void)SampleCommand(session, SampleRequest{});
    EXPECT_FALSE(QFileInfo::exists(JournalPathFor(path)));
}

}  // namespace
}  // namespace zt
