// The scratch lock stops a second run in the same scratch directory and never a
// lone one: a holder that was killed leaves nothing that blocks, and tools run by
// hand do not care about the lock.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "common/scratchlock.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::ScratchTest;

const std::string kBusy = "Another Tarnova is running a tool in ";

// A child process that holds the lock of `folder` until it is killed.
pid_t childHoldingLock(const std::filesystem::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        auto lock = ScratchLock::tryLock(folder);
        char answer = lock ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 'n';
    if (::read(ready[0], &answer, 1) != 1 || answer != 'y') {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
    }
    ::close(ready[0]);
    return child;
}

using ScratchLockTest = ScratchTest;

TEST_F(ScratchLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    {
        auto first = ScratchLock::tryLock(scratch_);
        ASSERT_TRUE(first.ok()) << first.error();
        auto second = ScratchLock::tryLock(scratch_);
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(second.error(), kBusy + scratch_.string() + "; wait for it or set TARNOVA_SCRATCH");
        // A lock moved elsewhere is still held.
        ScratchLock moved = std::move(*first);
        EXPECT_FALSE(ScratchLock::tryLock(scratch_).ok());
    }
    EXPECT_TRUE(ScratchLock::tryLock(scratch_).ok());
}

TEST_F(ScratchLockTest, AnotherProcessBlocksWhileAliveAndNotOnceKilled) {
    pid_t holder = childHoldingLock(scratch_);
    ASSERT_GT(holder, 0);
    auto whileAlive = ScratchLock::tryLock(scratch_);
    EXPECT_FALSE(whileAlive.ok());
    if (!whileAlive) EXPECT_EQ(whileAlive.error().rfind(kBusy, 0), 0u) << whileAlive.error();

    // A tool started by hand meanwhile runs as always.
    EXPECT_EQ(runInScratch("mkscratch").status, 0);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ASSERT_TRUE(std::filesystem::exists(scratch(ScratchLock::kFileName)));
    auto afterKill = ScratchLock::tryLock(scratch_);
    EXPECT_TRUE(afterKill.ok()) << afterKill.error();
}

TEST_F(ScratchLockTest, DifferentScratchDirectoriesDoNotMeet) {
    auto first = ScratchLock::tryLock(scratch_);
    ASSERT_TRUE(first.ok());
    std::filesystem::create_directories(root_ / "other");
    EXPECT_TRUE(ScratchLock::tryLock(root_ / "other").ok());
}

TEST_F(ScratchLockTest, AMissingFolderNamesTheLockFile) {
    auto lock = ScratchLock::tryLock(root_ / "absent");
    ASSERT_FALSE(lock.ok());
    EXPECT_NE(lock.error().find((root_ / "absent" / ScratchLock::kFileName).string()),
              std::string::npos)
        << lock.error();
}

}  // namespace
}  // namespace tarnova
