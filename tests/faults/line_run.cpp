/*
 * Runs sampling against a simulator process and judges what reached the test file. Serve starts
 * the simulator on linkPath, Connect opens that path and builds the session, and Sample runs on
 * that session, so the calls must come in this order. ExpectSoundEnd then compares the pass
 * reports the panel collected with the samples StoredSamples reads back from disk.
 */
#include "line_run.h"

#include <csignal>

#include "link/serial_link.h"
#include "measure/discovery.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"

namespace zt::faults {

bool HoldsReadingsOf(const SampleBlock& block, int jh) {
    // Exact comparison is fine here: the expected values are small whole numbers, which a float
    // holds exactly.
    for (int p = 0; p < 10; ++p)
        if (block.Readings[static_cast<size_t>(p)] != static_cast<float>(OwnReading(jh, p)))
            return false;
    return true;
}

bool HoldsZeros(const SampleBlock& block) {
    return std::all_of(block.Readings.begin(), block.Readings.begin() + 10,
                       [](float r) { return r == 0; });
}

void LineRun::SetUp() {
    ASSERT_TRUE(dir.isValid());
    linkPath = dir.filePath(QStringLiteral("line"));
    ctx.DataFolder = dir.path();
    SetDefaultParams(ctx.BoxTable);
    for (BoxParams& b : ctx.BoxTable)
        b.Status = -1;
}

void LineRun::Serve(const QList<int>& boxes, const QStringList& options) {
    QStringList args{"--link", linkPath};
    // Box 2, for example, gets "--box 2 --pattern 2:3000,10". The step of 10 must stay equal to
    // the one in OwnReading, or HoldsReadingsOf no longer recognises a box.
    for (const int jh : boxes)
        args << "--box" << QString::number(jh) << "--pattern"
             << QStringLiteral("%1:%2,10").arg(jh).arg(OwnReading(jh, 0));
    sim = std::make_unique<BoxSimProcess>();
    ASSERT_TRUE(sim->Start(args + options));
}

void LineRun::Vanish() {
    // SIGKILL cannot be caught, so the simulator has no chance to remove its link itself.
    sim->Stop(SIGKILL);
    // The device node goes with it, as a pulled adapter's does; left behind, the link
    // would name whatever terminal is given that number next.
    QFile::remove(linkPath);
}

void LineRun::Connect(const QList<int>& boxes) {
    working = boxes;
    transport = SerialTransport::ForDevice(linkPath);
    // The link is built on the transport and the session on the link, hence the order.
    link = std::make_unique<SerialLink>(*transport, *clock, ctx);
    ASSERT_TRUE(OpenLink(*link, panel)) << transport->ErrorText().toStdString();
    session.emplace(BoxSession{ctx, *link, *clock, panel, panel});
    MarkWorking(ctx, boxes);
    path = dir.filePath(QStringLiteral("run.TST"));
    ctx.DefinedFile = path;
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Recording;
    ctx.SampleCount = 0;
    ASSERT_TRUE(ctx.WriteHeader(ctx).status);
}

SampleResult LineRun::Sample(int count) {
    SampleRequest request;
    request.timed = count > 0;
    request.description = QStringLiteral("加载");
    request.plan.description = request.description;
    request.plan.intervalSeconds = 1;
    request.plan.count = count;
    return SampleCommand(*session, request);
}

std::vector<SampleBlockArray> LineRun::StoredSamples() const {
    std::vector<SampleBlockArray> out;
    // A fresh context, so that what is judged comes from the file and not from what the run left
    // in ctx.
    AppContext back;
    if (ReadTestHeader(back, path) != TestFileStatus::Ok) {
        // An ASSERT cannot be used in a function that returns a value.
        ADD_FAILURE() << "the test file does not open";
        return out;
    }
    back.WorkingBoxCount = BuildWorkingList(back);
    for (int n = 1; n <= back.SampleCount; ++n) {
        int k = n;
        // A failed read is reported but still takes its slot, so that sample n stays at index n -
        // 1.
        EXPECT_EQ(ReadSample(back, path, k), SampleReadStatus::Ok) << n;
        out.push_back(back.SampleBlocks);
    }
    return out;
}

void LineRun::ExpectSoundEnd() const {
    EXPECT_FALSE(ctx.BusyFlag);
    EXPECT_TRUE(panel.sampleButtonEnabled);
    EXPECT_FALSE(panel.stopButtonShown);
    const std::vector<SampleBlockArray> stored = StoredSamples();
    const auto reported = std::count_if(panel.passes.begin(), panel.passes.end(),
                                        [](const PassReport& p) { return p.stored; });
    EXPECT_EQ(static_cast<int64_t>(stored.size()), reported);
    for (const PassReport& p : panel.passes) {
        if (!p.stored) continue;
        // Sample numbers start at 1. Both bounds are asserted because the number indexes the
        // vector below.
        ASSERT_GE(p.sampleNo, 1) << p.passNo;
        ASSERT_LE(p.sampleNo, static_cast<int>(stored.size())) << p.passNo;
        for (const int jh : working) {
            const SampleBlock& b =
                stored[static_cast<size_t>(p.sampleNo - 1)][static_cast<size_t>(jh)];
            EXPECT_EQ(b.SampleBox, jh) << p.passNo;
            EXPECT_EQ(FromOleDate(b.SampleTime), p.time) << p.passNo;
        }
    }
    // Goes through every stored sample, reported or not. With boxes 0 and 1 working, box 1's block
    // fails if it reads 1000, 1010 up to 1090; one differing point is enough to pass.
    for (size_t n = 0; n < stored.size(); ++n)
        for (const int jh : working)
            for (const int other : working) {
                if (other == jh) continue;
                EXPECT_FALSE(HoldsReadingsOf(stored[n][static_cast<size_t>(jh)], other))
                    << "sample " << n + 1 << ": box " << jh + 1 << " holds box " << other + 1;
            }
}

}  // namespace zt::faults
