// A long timed run on the in-process line under the virtual clock: ten thousand passes
// (a week of one-minute intervals) without the resident memory growing, every pass in the
// file, and the countdown and the spacing of the passes as the timed-sampling rules say.
// ZT_SOAK_PASSES takes fewer passes (the sanitizer build is set to run it that way).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "../export/export_fixture.h"
#include "link/serial_link.h"
#include "link/virtual_clock.h"
#include "measure/box_session.h"
#include "measure/discovery.h"
#include "measure/operation_events.h"
#include "measure/sample_command.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"
#include "sim/box_line.h"
#include "sim/simulated_transport.h"

namespace zt::faults {
namespace {

constexpr int kIntervalS = 60;
constexpr int kSpacingS = kIntervalS - 5;  // a wait ends five seconds early
constexpr int kAverage = 2;
constexpr int kFirstMeasured = 100;  // memory is compared from this pass on
const QDateTime kStart(QDate(2024, 3, 1), QTime(9, 0, 0));
const QString kCountdown = QStringLiteral("等待下一次采样(倒计时)……");

int SoakPasses() {
    bool ok = false;
    const int n = qEnvironmentVariable("ZT_SOAK_PASSES").toInt(&ok);
    return ok && n > 0 ? n : 10'000;
}

int64_t ResidentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : -1;
}

// Drift of one reading unit per measure command: pass n (1-based) is the mean of the
// readings of measure commands 2n - 2 and 2n - 1.
float MeanOf(int jh, int point, int n) {
    return static_cast<float>(1000 * (jh + 1) + 10 * point) + 2.0f * static_cast<float>(n) - 1.5f;
}

// The seconds of a countdown "HH:MM:SS", -1 when it is none. Read by hand: the date
// parser would make Qt's default locale, which a test without a QCoreApplication frees
// at exit before Qt's last logging category reads it (a use after free that aborts).
int CountdownSeconds(const QString& hms) {
    const QStringList parts = hms.split(QLatin1Char(':'));
    if (parts.size() != 3) return -1;
    int seconds = 0;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok || p.size() != 2) return -1;
        seconds = seconds * 60 + v;
    }
    return seconds;
}

// A window that keeps nothing it is shown: it checks the countdown and the passes as they
// come and remembers only what went wrong first.
class SoakPanel : public OperatorPanel, public OperationEvents {
  public:
    std::function<void(const PassReport&)> onPass;
    QStringList messages;
    QString firstBadCountdown;
    int countdownsEndingAtFive = 0;
    int badPasses = 0;

    MsgAnswer ShowMessage(const Message& m) override {
        if (messages.size() < 10) messages << m.text;
        return m.defaultAnswer;
    }
    void SetStatusText(const QString& text) override {
        if (text.startsWith(kCountdown)) {
            const int r = CountdownSeconds(text.mid(kCountdown.size()));
            if (lastCountdown_ >= 0 && r != lastCountdown_ - 1 && firstBadCountdown.isEmpty())
                firstBadCountdown = text;
            lastCountdown_ = r;
        } else if (text == QStringLiteral("正在进行采样，请等待...") && lastCountdown_ >= 0) {
            if (lastCountdown_ == 5) ++countdownsEndingAtFive;
            lastCountdown_ = -1;
        }
    }
    void PassFinished(const PassReport& r) override {
        if (!r.stored || r.sampleNo != r.passNo || !r.unreliableBoxes.isEmpty()) ++badPasses;
        if (onPass) onPass(r);
    }

  private:
    int lastCountdown_ = -1;
};

class Soak : public ::testing::Test {
  protected:
    // The lock of the test's file goes with its folder.
    void TearDown() override { TestDocument::ReleaseWriterLock(); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(OpenLink(link, panel));
        testing::SetUpBoxes(ctx, {0, 3, 7});
        for (const int jh : boxes)
            line.AddBox(jh).SetPattern(1000 * (jh + 1), 10, 1);
        path = dir.filePath(QStringLiteral("soak.TST"));
        ctx.DefinedFile = path;
        ctx.TestFileName = path;
        ctx.AppState = AppStateCode::Recording;
        ASSERT_TRUE(ctx.WriteHeader(ctx).status);
        panel.onPass = [this](const PassReport& r) { AfterPass(r); };
    }

    SampleResult Run() {
        SampleRequest request;
        request.timed = true;
        request.description = QStringLiteral("持续加载");
        request.plan.description = request.description;
        request.plan.intervalSeconds = kIntervalS;
        request.plan.count = passes;
        request.plan.average = kAverage;
        return SampleCommand(session, request);
    }

    // The pass's measure commands, as the line received them: a pass waits from the whole
    // second its previous pass's last reading began in and starts five seconds before the
    // interval is up. Then the test's own records are let go of, and memory is taken.
    void AfterPass(const PassReport& r) {
        std::vector<int64_t> starts;
        for (const sim::FrameRecord& f : line.Log())
            if (f.kind == sim::FrameRecord::Kind::Broadcast) starts.push_back(f.atUs / 1000);
        const auto n = static_cast<size_t>(r.passNo - 1);
        if (n >= lastReadingS.size() || starts.size() != kAverage) {
            ++badSpacing;
        } else {
            if (n > 0 && (starts.front() - lastReadingS[n - 1] * 1000) / 1000 != kSpacingS)
                ++badSpacing;
            lastReadingS[n] = starts.back() / 1000;
        }
        line.ClearLog();
        transport.ClearWritten();
        if (r.passNo == first) residentAtFirst = ResidentBytes();
        if (r.passNo == passes) residentAtLast = ResidentBytes();
    }

    // Every pass is in the file, in order, with the time of its last reading, its note
    // and the mean of its readings; the first that is not, described.
    [[nodiscard]] QString FirstWrongSample() const {
        AppContext back;
        if (ReadTestHeader(back, path) != TestFileStatus::Ok) return QStringLiteral("no header");
        back.WorkingBoxCount = BuildWorkingList(back);
        if (back.SampleCount != passes) return QStringLiteral("%1 samples").arg(back.SampleCount);
        for (int n = 1; n <= passes; ++n) {
            int k = n;
            if (ReadSample(back, path, k) != SampleReadStatus::Ok)
                return QStringLiteral("sample %1 unread").arg(n);
            const QDateTime want = kStart.addSecs(lastReadingS[static_cast<size_t>(n - 1)]);
            for (const int jh : boxes) {
                const SampleBlock& b = back.SampleBlocks[static_cast<size_t>(jh)];
                bool ok = b.SampleBox == jh && FromOleDate(b.SampleTime) == want &&
                          b.SampleNote.text() == QStringLiteral("持续加载-%1").arg(n);
                for (int p = 0; p < 10; ++p)
                    ok = ok && b.Readings[static_cast<size_t>(p)] == MeanOf(jh, p, n);
                if (!ok)
                    return QStringLiteral("sample %1 box %2 at %3 note %4")
                        .arg(n)
                        .arg(jh + 1)
                        .arg(FromOleDate(b.SampleTime).toString(Qt::ISODate), b.SampleNote.text());
            }
        }
        return {};
    }

    const int passes = SoakPasses();
    const int first = std::min(kFirstMeasured, passes);
    const QList<int> boxes{0, 3, 7};
    // On tmpfs where there is one: the run is about memory, not about syncing a disk.
    QTemporaryDir dir{(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                                 : QDir::tempPath()) +
                      QStringLiteral("/zt4610-soak-XXXXXX")};
    sim::BoxLine line;
    VirtualClock clock{kStart};
    SimulatedTransport transport{line, clock};
    AppContext ctx;
    SerialLink link{transport, clock, ctx};
    SoakPanel panel;
    BoxSession session{ctx, link, clock, panel, panel};
    QString path;
    // Per pass, the whole second from the start at which its last reading began. Filled
    // in beforehand: its pages would otherwise grow resident during the run.
    std::vector<int64_t> lastReadingS = std::vector<int64_t>(static_cast<size_t>(passes), -1);
    int badSpacing = 0;
    int64_t residentAtFirst = 0;
    int64_t residentAtLast = 0;
};

TEST_F(Soak, TenThousandTimedPassesKeepMemoryAndSpacing) {
    const SampleResult result = Run();

    std::printf("soak: %d passes, resident memory %lld KiB at pass %d, %lld KiB at pass %d\n",
                passes, static_cast<long long>(residentAtFirst / 1024), first,
                static_cast<long long>(residentAtLast / 1024), passes);
    RecordProperty("resident_kib_first", std::to_string(residentAtFirst / 1024));
    RecordProperty("resident_kib_last", std::to_string(residentAtLast / 1024));
    EXPECT_EQ(result.timed.end, TimedEnd::Completed);
    EXPECT_EQ(result.timed.passesStored, passes);
    EXPECT_EQ(panel.badPasses, 0);
    EXPECT_TRUE(panel.messages.isEmpty()) << panel.messages.join('|').toStdString();
    EXPECT_TRUE(panel.firstBadCountdown.isEmpty()) << panel.firstBadCountdown.toStdString();
    EXPECT_EQ(panel.countdownsEndingAtFive, passes - 1);
    EXPECT_EQ(badSpacing, 0);
    ASSERT_GT(residentAtFirst, 0);
#ifndef __SANITIZE_ADDRESS__
    // Generous: a leak of a few hundred bytes a pass shows; the allocator's own slack
    // does not. (AddressSanitizer keeps freed memory back on purpose, so there the figures
    // are only printed.)
    EXPECT_LT(residentAtLast - residentAtFirst, int64_t{4} << 20);
#endif
    EXPECT_EQ(QFileInfo(path).size(), SampleRecordOffset(3, passes + 1));
    const QString wrong = FirstWrongSample();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
}

}  // namespace
}  // namespace zt::faults
