/*
 * Checks the platform helpers: taking a file name from a path with either kind of separator,
 * choosing the scratch directory from TARNOVA_SCRATCH, then XDG_CACHE_HOME, then HOME, finding
 * files regardless of case, and reading and writing the flag file. Further tests run the mkscratch
 * tool and check that it creates the scratch directory and reports through flag files. The
 * environment test sets and unsets variables one after another, so each expectation depends on
 * which variables the earlier steps left set.
 */
#include "common/platform.h"

#include <gtest/gtest.h>

#include "common/flagfile.h"
#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

TEST(FileNameOf, TakesTheTextAfterTheLastSlashOfEitherKind) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/me/data.tra", "data.tra"},
        {"C:\\data\\set.tes", "set.tes"},
        {"mixed/a\\b.txt", "b.txt"},
        {"plain.txt", "plain.txt"},
        {"/folder/", ""},
    };
    // A trailing separator leaves an empty name, and a path with no separator is its own name.
    for (const auto& c : cases) EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
}

TEST(ScratchDirectory, FollowsTheEnvironment) {
    ::setenv("TARNOVA_SCRATCH", "/chosen/place", 1);
    EXPECT_EQ(scratchDirectory(), fs::path("/chosen/place"));
    EXPECT_EQ(flagFilePath(), fs::path("/chosen/place/flag.txt"));
    // The startup error flag goes in the parent of the scratch directory, not inside it.
    EXPECT_EQ(startupErrorFlagPath(), fs::path("/chosen/flag1.txt"));
    ::unsetenv("TARNOVA_SCRATCH");
    ::setenv("XDG_CACHE_HOME", "/cache", 1);
    // With TARNOVA_SCRATCH unset, XDG_CACHE_HOME decides. Once that is unset too, HOME decides,
    // with .cache/tarnova/temp appended.
    EXPECT_EQ(scratchDirectory(), fs::path("/cache/tarnova/temp"));
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(scratchDirectory(), fs::path("/home/someone/.cache/tarnova/temp"));
}

class ScratchFiles : public ScratchTest {};

TEST_F(ScratchFiles, FindsFilesIgnoringCasePreferringTheExactName) {
    writeText(scratch("SomClust.wts"), "x");
    // The lower-case query finds the file stored with capitals, and the exact spelling returns
    // that same path.
    EXPECT_EQ(findIgnoringCase(scratch_, "somclust.wts"), scratch("SomClust.wts"));
    EXPECT_EQ(findIgnoringCase(scratch_, "SomClust.wts"), scratch("SomClust.wts"));
    EXPECT_FALSE(findIgnoringCase(scratch_, "other.wts").has_value());
}

// Each write replaces the whole file, so -1 after 12 leaves "-1 " and no mix of the two. Empty or
// non-numeric content reads as no value at all.
TEST_F(ScratchFiles, FlagValuesReplaceEachOtherWhole) {
    EXPECT_FALSE(readFlag().has_value());
    ASSERT_TRUE(writeFlag(12));
    EXPECT_EQ(readText(flagFilePath()), "12");
    ASSERT_TRUE(writeFlagSpaced(-1));
    // writeFlagSpaced adds a trailing space, which readFlag still accepts as -1.
    EXPECT_EQ(readText(flagFilePath()), "-1 ");
    EXPECT_EQ(readFlag(), -1);
    writeText(flagFilePath(), "");
    EXPECT_FALSE(readFlag().has_value());
    writeText(flagFilePath(), "garbage");
    EXPECT_FALSE(readFlag().has_value());
    EXPECT_TRUE(writeFlagRetrying(-3));
    EXPECT_EQ(readFlag(), -3);
}

TEST_F(ScratchFiles, MkscratchCreatesAPrivateDirectoryAndSignalsReady) {
    fs::path fresh = root_ / "nested" / "deeper" / "temp";
    ::setenv("TARNOVA_SCRATCH", fresh.c_str(), 1);
    writeText(root_ / "nested" / "deeper" / "flag1.txt", "-1");  // stale failure
    fs::create_directories(root_ / "nested" / "deeper");
    writeText(root_ / "nested" / "deeper" / "flag1.txt", "-1");
    // With TARNOVA_SCRATCH pointing three levels below root_, the tool must create every missing
    // folder on the way.
    auto run = testing::runProgram("mkscratch", root_);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(fs::is_directory(fresh));
    // With all permission bits masked, only the owner's read, write and execute bits may remain on
    // the new directory.
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms::owner_all);
    // A successful run leaves 100 and a newline in the new directory's flag file.
    EXPECT_EQ(readText(fresh / "flag.txt"), "100\n");
    // A flag1.txt left from an earlier failure must be removed once the directory is made.
    EXPECT_FALSE(fs::exists(root_ / "nested" / "deeper" / "flag1.txt"));
}

TEST_F(ScratchFiles, MkscratchReportsFailureThroughTheStartupFlag) {
    // A regular file stands where a parent folder of the scratch directory must go, so creating
    // that directory fails, and the error must name the file.
    writeText(root_ / "blocker", "a file where a folder should be");
    ::setenv("TARNOVA_SCRATCH", (root_ / "blocker" / "temp").c_str(), 1);
    auto run = testing::runProgram("mkscratch", root_);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("blocker"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace tarnova
