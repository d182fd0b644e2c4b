// The test document's own rules: a stored sample is read into the caller's blocks and
// nowhere else, save-as never copies a file onto itself and replaces a target only when
// told, and every copy of the document shares the process's one writer lock.
#include "model/test_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/test_file_lock.h"
#include "model_fixture.h"

namespace zt {
namespace {

using testing::FileBytes;
using testing::FillPass;
using testing::SetUpTest;

class Document : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("doc.TST");
        SetUpTest(ctx, {1, 6});
        ctx.TestFileName = path;
        ASSERT_TRUE(ctx.WriteHeader(ctx).status);
        for (int n = 1; n <= 3; ++n) {
            FillPass(ctx, n, QStringLiteral("pass %1").arg(n));
            ASSERT_EQ(ctx.AppendPass(ctx, ctx.SampleBlocks).status, AppendStatus::Ok);
        }
    }
    void TearDown() override { TestDocument::ReleaseWriterLock(); }

    // The blocks of pass n as FillPass made them.
    SampleBlockArray Pass(int n) {
        AppContext made = ctx;
        FillPass(made, n, QStringLiteral("pass %1").arg(n));
        return made.SampleBlocks;
    }

    QTemporaryDir dir;
    AppContext ctx;
    QString path;
};

bool SameBlock(const SampleBlock& a, const SampleBlock& b) {
    return a.SampleBox == b.SampleBox && a.SampleTime == b.SampleTime &&
           a.SampleNote.bytes == b.SampleNote.bytes && a.Readings == b.Readings;
}

TEST_F(Document, AStoredSampleIsReadIntoTheCallersBlocksOnly) {
    // The state's own blocks hold what an operation assembles; the view reads elsewhere.
    const SampleBlockArray operation = ctx.SampleBlocks;
    SampleBlockArray view{};
    view[0].SampleNote.setText(QStringLiteral("not a working box"));
    const SampleBlock untouched = view[0];
    const SampleBlockArray pass2 = Pass(2);

    int n = 2;
    ASSERT_EQ(ctx.ReadStored(ctx, n, view), SampleReadStatus::Ok);
    for (const int jh : {1, 6})
        EXPECT_TRUE(SameBlock(view[static_cast<size_t>(jh)], pass2[static_cast<size_t>(jh)])) << jh;
    EXPECT_TRUE(SameBlock(view[0], untouched));
    for (size_t jh = 0; jh < view.size(); ++jh)
        EXPECT_TRUE(SameBlock(ctx.SampleBlocks[jh], operation[jh])) << jh;

    // n <= 0 is the last sample, and says which one it read.
    n = 0;
    ASSERT_EQ(ctx.ReadStored(ctx, n, view), SampleReadStatus::Ok);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(SameBlock(view[6], Pass(3)[6]));
    n = 4;
    EXPECT_EQ(ctx.ReadStored(ctx, n, view), SampleReadStatus::OutOfFile);
}

TEST_F(Document, SaveAsNeverCopiesOntoItselfAndReplacesOnlyWhenTold) {
    const QByteArray original = FileBytes(path);
    ASSERT_TRUE(QFile::link(path, dir.filePath("link.TST")));
    // The document's file however it is named: itself, another spelling, a symlink.
    for (const QString& self : {path, dir.path() + "/./doc.TST", dir.filePath("link.TST")}) {
        for (const bool replace : {false, true})
            EXPECT_EQ(ctx.SaveAs(self, replace), SaveAsStatus::SameFile) << self.toStdString();
    }
    EXPECT_EQ(FileBytes(path), original);

    const QString other = dir.filePath("other.TST");
    ASSERT_TRUE(testing::WriteBytes(other, "someone else's"));
    EXPECT_EQ(ctx.SaveAs(other, false), SaveAsStatus::TargetExists);
    EXPECT_EQ(FileBytes(other), QByteArray("someone else's"));
    EXPECT_EQ(ctx.SaveAs(other, true), SaveAsStatus::Copied);
    EXPECT_EQ(FileBytes(other), original);

    EXPECT_EQ(ctx.SaveAs(dir.filePath("new.TST"), false), SaveAsStatus::Copied);
    EXPECT_EQ(FileBytes(dir.filePath("new.TST")), original);
    EXPECT_EQ(ctx.SaveAs(dir.filePath("no/such/folder.TST"), false), SaveAsStatus::Failed);
}

TEST_F(Document, EveryCopyWritesUnderTheProcesssOneLock) {
    // The copy an operation works on and the window's: the lock stays this process's
    // whichever writes, so another holder in this process is refused meanwhile.
    AppContext onLine = ctx;
    FillPass(onLine, 4, QStringLiteral("pass 4"));
    ASSERT_EQ(onLine.AppendPass(onLine, onLine.SampleBlocks).status, AppendStatus::Ok);
    TestFileLockRefusal refusal;
    EXPECT_FALSE(TestFileLock::Take(path, &refusal));
    EXPECT_EQ(refusal.why, TestFileLockRefusal::Why::Held);
    ctx.SampleCount = onLine.SampleCount;
    const DocumentWrite<bool> deleted = ctx.DeleteStored(ctx, 1);
    EXPECT_TRUE(deleted.status);
    EXPECT_FALSE(deleted.heldBy);
    EXPECT_EQ(ReadSampleCount(path), 3);

    // Writing another file moves the lock there: the first is free again.
    AppContext second = ctx;
    second.TestFileName = dir.filePath("second.TST");
    ASSERT_TRUE(second.WriteHeader(second).status);
    EXPECT_TRUE(TestFileLock::Take(path, nullptr));
}

}  // namespace
}  // namespace zt
