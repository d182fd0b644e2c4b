// Writes the fuzzers' seed corpora with the program's own writers and the simulated box
// line, so that every seed is a file or reply the program really produces, and no binary
// sample needs keeping in the repository. Usage: zt_fuzz_seeds <folder>; it makes one
// sub-folder per fuzzer.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

#include "model/config_file.h"
#include "model/gbk_text.h"
#include "model/internal/test_file_write.h"
#include "model/settings_store.h"
#include "model/test_file.h"
#include "sim/box_line.h"
#include "tests/model/model_fixture.h"

namespace zt {
namespace {

// The folder must exist already, since opening a file creates no directories. A short write counts
// as a failure, and Truncate keeps the tail of a longer old seed from surviving a second run.
bool Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(folder + QLatin1Char('/') + name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A test with these boxes and passes, written as the program writes one.
bool TestFileSeed(const QString& folder, const QString& name, std::initializer_list<int> boxes,
                  int passes, bool overflow) {
    AppContext ctx;
    testing::SetUpTest(ctx, boxes);
    ctx.HeaderWord = 7;
    const QString path = folder + QLatin1Char('/') + name;
    // The header has to be in the file first, as the passes below are appended to it. With passes
    // at 0 the seed ends here as a header without samples.
    if (!CreateTestHeader(ctx, path)) return false;
    const QString notes[] = {QStringLiteral("n1"), QStringLiteral("应变测试"),
                             QStringLiteral("(数据不可靠)"), QStringLiteral("梁A跨中 加载10kN")};
    // Passes count from 1 and the notes from 0, so pass 1 takes notes[0], pass 4 notes[3], and a
    // fifth would start again with notes[0].
    for (int k = 1; k <= passes; ++k) {
        testing::FillPass(ctx, k, notes[(k - 1) % 4]);
        // The mark is set between filling and appending, so the stored record carries it. It goes
        // into the first listed box, {3, 4} giving SampleBlocks[3], so the list must not be empty
        // when overflow is asked for.
        if (overflow)
            ctx.SampleBlocks[static_cast<size_t>(*boxes.begin())].Readings[2] = kOverflowMark;
        if (AppendSample(ctx, path) != AppendStatus::Ok) return false;
    }
    return true;
}

// Headers of 1, 5, 10 and 16 boxes with samples behind them: the fuzzers' max_len holds
// the largest with two passes (59 151 bytes).
bool TestFileSeeds(const QString& folder) {
    return TestFileSeed(folder, QStringLiteral("one-box-empty"), {0}, 0, false) &&
           TestFileSeed(folder, QStringLiteral("one-box"), {5}, 3, false) &&
           TestFileSeed(folder, QStringLiteral("three-boxes"), {0, 7, 15}, 2, false) &&
           TestFileSeed(folder, QStringLiteral("overflow"), {3, 4}, 4, true) &&
           TestFileSeed(folder, QStringLiteral("five-boxes"), {1, 2, 6, 9, 14}, 3, false) &&
           TestFileSeed(folder, QStringLiteral("ten-boxes"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2,
                        true) &&
           TestFileSeed(folder, QStringLiteral("sixteen-boxes"),
                        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, false);
}

bool ConfigSeed(const QString& folder, const QString& name, const QString& testFile, int port,
                int gridMode, std::initializer_list<int> boxes = {0, 15}) {
    AppContext ctx;
    testing::SetUpTest(ctx, boxes);
    ctx.TestFileName = testFile;
    ctx.ComPortNo = static_cast<int16_t>(port);
    ctx.GridMode = static_cast<int16_t>(gridMode);
    // Entry 4 gets its rosette type whether or not box 4 is among the boxes; the default list {0,
    // 15} leaves it out.
    ctx.BoxTable[4].RosetteType[0] = 2;
    return SaveConfig(ctx, folder + QLatin1Char('/') + name);
}

bool ConfigSeeds(const QString& folder) {
    return ConfigSeed(folder, QStringLiteral("no-name"), QString(), 1, 0) &&
           ConfigSeed(folder, QStringLiteral("chinese-name"),
                      QStringLiteral("/home/试验员/数据/梁A.TST"), 3, 1) &&
           ConfigSeed(folder, QStringLiteral("long-name"),
                      QStringLiteral("/media/数据盘/").repeated(6) + QStringLiteral("x123456.TST"),
                      2, 0, {4}) &&
           ConfigSeed(folder, QStringLiteral("five-boxes"), QStringLiteral("/tmp/a.TST"), 4, 1,
                      {1, 2, 6, 9, 14}) &&
           ConfigSeed(folder, QStringLiteral("ten-boxes"), QStringLiteral("/tmp/b.TST"), 1, 0,
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) &&
           ConfigSeed(folder, QStringLiteral("sixteen-boxes"), QStringLiteral("/tmp/c.TST"), 9, 0,
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
}

// The line's answer to one frame, with the reply fuzzer's prefix in front: box, range and
// the balance byte.
QByteArray Exchange(sim::BoxLine& line, int64_t& now, int jh, int code, int first, int last) {
    // Box 15 cannot follow the 0x70 + jh rule, because 0x7F is the byte that ends a frame.
    const uint8_t header = jh == 15 ? 0x54 : static_cast<uint8_t>(0x70 + jh);
    // Callers count points from 0 and the line from 1, so the range 0..9 is sent as 1..10.
    const uint8_t frame[] = {header,
                             static_cast<uint8_t>(code),
                             static_cast<uint8_t>(first + 1),
                             static_cast<uint8_t>(last + 1),
                             3,
                             0x7F};
    // Times are in microseconds. An exchange starts ten seconds after the one before, far beyond
    // the gap at which the line gives a frame up, and gathers what falls due within five seconds.
    // Calls on one line must share the same now.
    now += 10'000'000;
    line.Receive(frame, now);
    return line.TakeOutput(now + 5'000'000);
}

// Two exchanges on one fresh line make a seed: a measure command, so that the box has taken a
// measurement before it is asked, then the command given by code, whose answer is kept. Points
// count from 0 here.
QByteArray ReplySeed(int jh, int first, int last, int code, const sim::ReplyFaults& faults,
                     bool overflow) {
    sim::BoxLine line;
    int64_t now = 0;
    sim::SimBox& box = line.AddBox(jh, sim::BoxState::Unbalanced);
    box.SetPointUnbalanced(first, true);
    box.SetOverflow(last, overflow);
    (void)Exchange(line, now, jh, 5, first, last);
    // Set only after the measure exchange, so that its acknowledgement, which is thrown away, is
    // not the reply the faults are applied to.
    box.SetFaults(faults);
    QByteArray seed;
    seed.append(static_cast<char>(jh));
    seed.append(static_cast<char>(first));
    seed.append(static_cast<char>(last));
    // A zero balance byte makes the reply fuzzer fill the balance values with one constant instead
    // of a rising series.
    seed.append(static_cast<char>(0));
    return seed + Exchange(line, now, jh, code, first, last);
}

bool ReplySeeds(const QString& folder) {
    sim::ReplyFaults none;
    sim::ReplyFaults junk;
    // The length is given because the bytes start with zeros; taken as a C string the literal
    // would be empty.
    junk.junkBefore = QByteArray("\x00\x00\x13", 3);
    sim::ReplyFaults cut;
    // A full reply for ten points is 2 + 10 * 7 + 2 = 74 bytes. Keeping 40 leaves the two leading
    // bytes, five whole points (37 bytes so far) and three bytes of the sixth.
    cut.keepBytes = 40;
    sim::ReplyFaults end;
    end.wrongEndByte = true;
    return Put(folder, QStringLiteral("ten-points"), ReplySeed(0, 0, 9, 9, none, false)) &&
           Put(folder, QStringLiteral("box15"), ReplySeed(15, 0, 9, 9, none, true)) &&
           Put(folder, QStringLiteral("part-range"), ReplySeed(3, 2, 6, 9, none, false)) &&
           Put(folder, QStringLiteral("junk-before"), ReplySeed(1, 0, 9, 9, junk, false)) &&
           Put(folder, QStringLiteral("short"), ReplySeed(7, 0, 9, 9, cut, false)) &&
           Put(folder, QStringLiteral("wrong-end"), ReplySeed(9, 0, 4, 9, end, false)) &&
           Put(folder, QStringLiteral("status"), ReplySeed(4, 0, 9, 6, none, false));
}

bool GbkSeeds(const QString& folder) {
    const QStringList texts = {QStringLiteral("读文件错误！"),
                               QStringLiteral("(数据不可靠)"),
                               QStringLiteral(" 1- 1"),
                               QStringLiteral("με"),
                               QStringLiteral("梁A跨中应变片一二三四五"),
                               QStringLiteral("mixed 中文 and ASCII 123")};
    int i = 0;
    for (const QString& t : texts) {
        if (!Put(folder, QStringLiteral("text-%1").arg(++i), EncodeGbk(t))) return false;
    }
    // This text is 23 bytes in GBK: eleven characters of two bytes and the single A. The A shifts
    // what follows to odd offsets, so a cut at an even length from 4 to 22 would split a
    // character.
    return Put(folder, QStringLiteral("note-field"), ToFixedGbk(texts[4], kNoteWidth));
}

// The store as the program writes it, with names that need quoting, and one in the form
// Qt's own INI format writes.
bool IniSeeds(const QString& folder) {
    {
        SettingsStore store(folder + QStringLiteral("/written.ini"));
        store.SetComPort(3);
        store.SetDotString(QStringLiteral("0.00"));
        store.AddRecent(QStringLiteral("/home/试验员/梁 A.TST"));
        store.AddRecent(QStringLiteral(" \"quoted\" name\nwith a break.TST"));
        store.SetPortDevice(9, QStringLiteral("/dev/ttyUSB0"));
        if (!store.Sync()) return false;
    }
    return Put(folder, QStringLiteral("qt-style"),
               "[Print%20Set]\nComPort=2\nAlertUpColor=255\n\n[Recent%20Files]\n"
               "RecentFile1=/tmp/a.TST\n");
}

// A test file for the exports behind the byte that picks the mode, the number format
// and the workers.
bool ExportSeed(const QString& folder, const QString& name, std::initializer_list<int> boxes,
                int passes, char choice) {
    const QString scratch = folder + QStringLiteral("/scratch");
    if (!TestFileSeed(folder, QStringLiteral("scratch"), boxes, passes, true)) return false;
    QFile f(scratch);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    // The scratch file lies in the corpus folder itself, so it has to go: left there it would be
    // taken as a seed without the leading choice byte.
    return !bytes.isEmpty() && QFile::remove(scratch) &&
           Put(folder, name, QByteArray(1, choice) + bytes);
}

// 1, 3, 5, 10 and 16 boxes, in each mode once (0 strain, 1 stress, 2 measured with
// "0.000", 3 rosettes), the small test on two workers (8).
bool ExportSeeds(const QString& folder) {
    return ExportSeed(folder, QStringLiteral("one-box"), {5}, 3, 0) &&
           ExportSeed(folder, QStringLiteral("three-boxes"), {0, 7, 15}, 3, 8) &&
           ExportSeed(folder, QStringLiteral("five-boxes"), {1, 2, 6, 9, 14}, 3, 1) &&
           ExportSeed(folder, QStringLiteral("ten-boxes"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 2,
                      2 | 4) &&
           ExportSeed(folder, QStringLiteral("sixteen-boxes"),
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 2, 3);
}

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // One row ties a sub-folder to the function that fills it; a new corpus needs a row and a
    // writer that returns false on failure.
    struct Corpus {
        const char* name;
        bool (*write)(const QString&);
    };
    const Corpus corpora[] = {{"test_file", zt::TestFileSeeds},
                              {"config_file", zt::ConfigSeeds},
                              {"replies", zt::ReplySeeds},
                              {"gbk", zt::GbkSeeds},
                              {"ini", zt::IniSeeds},
                              {"export", zt::ExportSeeds}};
    for (const Corpus& c : corpora) {
        const QString folder = root + QLatin1Char('/') + QString::fromLatin1(c.name);
        // The folder is made before its writer runs, and mkpath also succeeds when it exists, so
        // the tool can run again over old output. The first failure leaves the corpora written so
        // far.
        if (!QDir().mkpath(folder) || !c.write(folder)) {
            std::fprintf(stderr, "cannot write the %s seeds\n", c.name);
            return 1;
        }
    }
    return 0;
}
