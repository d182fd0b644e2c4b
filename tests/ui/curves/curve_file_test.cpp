// The curve buffer filled from a test file in one walk gives the points that reading the
// samples one by one gives, across runs, past the file's end and in front of a cut record.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/box_table.h"
#include "model/test_file.h"
#include "ui/curves/curve_buffer.h"

namespace zt {
namespace {

constexpr int kStored = 150;  // more than two runs of the walk

// Stores 150 passes in a temporary file and compares two ways of reading them: StoreSamples in one
// walk, and OneByOne with a ReadSample per point. Box indexes 0 and 3 work, so the second working
// box is not the second box of the table, and a mix-up of the two numberings shows.
class CurveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("curves.TST"));
        ctx_.TestFileName = path_;
        SetDefaultParams(ctx_.BoxTable);
        for (const int b : {0, 3}) {
            ctx_.BoxTable[static_cast<size_t>(b)].Status = 1;
            ctx_.BoxTable[static_cast<size_t>(b)].BoxNo = static_cast<int16_t>(b);
            ctx_.BoxMask |= 1u << b;
        }
        // The working count sets the size of a sample record, so the list is built before the
        // header and the first pass are written.
        ctx_.WorkingBoxCount = BuildWorkingList(ctx_);
        ASSERT_TRUE(ctx_.WriteHeader(ctx_).status);
        for (int s = 0; s < kStored; ++s) {
            // Each sample has its own pair of readings, so a shifted point cannot pass unnoticed:
            // s = 10 gives 20 and 990. s = 77 carries the overflow mark in box 4.
            ctx_.SampleBlocks[0].Readings[0] = static_cast<float>(2 * s);
            ctx_.SampleBlocks[3].Readings[4] = s == 77 ? kOverflowMark : 1000.0f - s;
            ASSERT_EQ(ctx_.AppendPass(ctx_, ctx_.SampleBlocks).status, AppendStatus::Ok);
        }
        // Emptied after the last pass, so that a test can tell whether the walk wrote into the
        // context's blocks.
        ctx_.SampleBlocks = {};
    }

    // The points of samples 1..count read one ReadSample at a time, as the window used to.
    CurveBuffer OneByOne(int count, CurveTypeCode type, const CurveChannels& xs,
                         const CurveChannels& ys) const {
        CurveBuffer buffer;
        // ReadSample loads into the blocks of the context it is given, so it gets a copy and ctx_
        // stays as SetUp left it.
        AppContext reading = ctx_;
        for (int s = 1; s <= count; ++s) {
            int n = s;
            // Samples count from 1 and points from 0. The first sample that cannot be read ends
            // the curves, and the later points stay zero, as the walk must leave them too.
            if (ReadSample(reading, path_, n) != SampleReadStatus::Ok) break;
            buffer.StorePoint(s - 1, reading.SampleBlocks, type, xs, ys);
        }
        return buffer;
    }

    // Exact comparison is right here, as both ways deliver the same stored floats. A failed
    // assertion leaves only this function, so one difference is reported instead of hundreds.
    static void ExpectSamePoints(const CurveBuffer& walked, const CurveBuffer& expected,
                                 int points) {
        for (int c = 0; c < kCurveCount; ++c)
            for (size_t k = 0; k < static_cast<size_t>(points); ++k) {
                ASSERT_EQ(walked.X(c)[k], expected.X(c)[k]) << "curve " << c << " point " << k;
                ASSERT_EQ(walked.Y(c)[k], expected.Y(c)[k]) << "curve " << c << " point " << k;
            }
    }

    QTemporaryDir dir_;
    QString path_;
    AppContext ctx_;
};

const CurveChannels kNone{};
const CurveChannels kBoth{{{1, 1}, {}, {4, 5}, {}}};  // box 1 point 1, box 4 point 5
// Paired with kBoth in X-Y, only curve 2 has both channels and gets points. Curve 0 and curve 1
// each lack one, and curve 3 lacks both.
const CurveChannels kAgainst{{{}, {4, 5}, {1, 1}, {}}};

TEST_F(CurveFileTest, OneWalkGivesThePointsOfReadingEachSample) {
    const struct {
        const char* name;
        int count;
        CurveTypeCode type;
        const CurveChannels& xs;
        const CurveChannels& ys;
    } cases[] = {
        {"a part of one run", 10, CurveTypeCode::XT, kBoth, kNone},
        {"runs with a short last one", kStored, CurveTypeCode::XT, kBoth, kNone},
        {"X-Y over several runs", kStored, CurveTypeCode::XY, kBoth, kAgainst},
        {"fewer than stored", 70, CurveTypeCode::XY, kAgainst, kBoth},
        {"beyond the file's end", kStored + 20, CurveTypeCode::XT, kBoth, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurveBuffer walked;
        walked.StoreSamples(ctx_, c.count, c.type, c.xs, c.ys);
        // Two points past the count are compared as well, so a walk that stores too much is
        // caught: a count of 10 compares 12 points.
        ExpectSamePoints(walked, OneByOne(c.count, c.type, c.xs, c.ys), c.count + 2);
    }
    // The walk must leave the sample on show alone; SetUp emptied these blocks.
    EXPECT_EQ(ctx_.SampleBlocks, SampleBlockArray{});
}

TEST_F(CurveFileTest, ACutRecordEndsTheCurvesAtTheSampleInFrontOfIt) {
    const int cutAt = 100;
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 record = SampleRecordOffset(ctx_.WorkingBoxCount, cutAt);
    // Half of record 100 remains, and samples 101 to 150 are gone with the rest of the file.
    ASSERT_TRUE(file.resize(record + SampleRecordSize(ctx_.WorkingBoxCount) / 2));
    file.close();

    CurveBuffer walked;
    walked.StoreSamples(ctx_, kStored, CurveTypeCode::XT, kBoth, kNone);
    ExpectSamePoints(walked, OneByOne(kStored, CurveTypeCode::XT, kBoth, kNone), kStored);
    // Sample 99 is the last whole one; it lies at index 98 and reads 196.
    EXPECT_EQ(walked.Y(0)[cutAt - 2], 2.0f * (cutAt - 2));
    EXPECT_EQ(walked.Y(0)[cutAt - 1], 0);  // the cut sample and those after it stay empty
    // A stored X-T point would have X = 99 here, so the zero means no point and not a reading of
    // zero.
    EXPECT_EQ(walked.X(2)[cutAt - 1], 0);
}

}  // namespace
}  // namespace zt
