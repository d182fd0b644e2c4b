// A child appends, deletes, rewrites the header and saves the configuration, and is
// killed with SIGKILL at every file call it makes, after the call or in the middle of it.
// Each time the files must open as they were before some operation or after it, never
// anything in between, and the rest of the work must then go through to the same end as
// a run that was never stopped.

#include <gtest/gtest.h>

#include <iostream>

#include "crash_fixture.h"

namespace zt::reliability {
namespace {

const QStringList kScript = {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("d2"),
                             QStringLiteral("c"), QStringLiteral("h"), QStringLiteral("d1"),
                             QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d4")};

class CrashSafety : public ::testing::TestWithParam<const char*> {};

TEST_P(CrashSafety, EveryKillLeavesTheFilesBeforeOrAfterAnOperation) {
    ScriptRun run(kScript);
    ASSERT_TRUE(run.Ready());
    ASSERT_EQ(run.States().size(), static_cast<size_t>(run.Size() + 1));
    const int points = run.CountFaultPoints();
    ASSERT_GT(points, run.Size());

    int reached = 0;
    int strays = 0;
    for (int k = 1; k <= points; ++k) {
        SCOPED_TRACE(testing::Message() << GetParam() << " at file call " << k);
        ASSERT_TRUE(run.Reset());
        const ChildEnd end = run.RunWithFault(GetParam(), k);
        ASSERT_TRUE(end.Killed()) << end.Describe().toStdString();
        strays += static_cast<int>(run.StrayFiles().size());

        QString why;
        const std::optional<FileState> left = ReadState(run.Folder(), why);
        ASSERT_TRUE(left) << why.toStdString();
        const int i = run.IndexOf(*left, reached);
        ASSERT_GE(i, 0) << "the files match no state of an uninterrupted run";
        // A later kill never finds less done than an earlier one.
        ASSERT_GE(i, reached);
        reached = i;

        const ChildEnd rest = run.Run(i, run.Size());
        ASSERT_TRUE(rest.exited && rest.code == 0) << rest.Describe().toStdString();
        const std::optional<FileState> done = ReadState(run.Folder(), why);
        ASSERT_TRUE(done) << why.toStdString();
        EXPECT_TRUE(*done == run.States().back()) << "the resumed run ends elsewhere";
    }
    // Killed after its last call, the script has done everything.
    if (std::string(GetParam()) == "kill-after") {
        EXPECT_EQ(reached, run.Size());
    }
    std::cout << GetParam() << ": " << points << " kill points, " << strays
              << " temporary files left behind\n";
}

INSTANTIATE_TEST_SUITE_P(Kills, CrashSafety, ::testing::Values("kill-after", "kill-during"),
                         [](const auto& info) {
                             return std::string(info.param) == "kill-after" ? "AfterEachCall"
                                                                            : "InEachCall";
                         });

}  // namespace
}  // namespace zt::reliability
