/*
 * Tests how JobFile reads a job: tokens split on white space across lines, quotes handled
 * differently by path and text, and typed reads whose failures name the file, the field and the
 * token position. It also tests the check that flags paths unable to pass as a single token.
 */
#include "common/jobfile.h"

#include <gtest/gtest.h>

#include "tests/support/scratch.h"

namespace tarnova {
namespace {

TEST(JobFile, ReadsTokensAcrossLinesAndStripsEveryQuoteFromPaths) {
    // CR LF and blank lines only separate tokens; path drops every quote, so the two quoted pieces
    // join, while text keeps them.
    JobFile job = JobFile::fromText("\"/data/my\"\"set.tra\"\r\n 3\t2\n\n0.25 \"as\"is", "job");
    EXPECT_EQ(*job.path("pattern file"), "/data/myset.tra");
    EXPECT_EQ(*job.integer("inputs"), 3);
    EXPECT_EQ(*job.integer("outputs"), 2);
    EXPECT_EQ(*job.real("ratio"), 0.25);
    EXPECT_EQ(*job.text("label"), "\"as\"is");
    EXPECT_TRUE(job.atEnd());
}

// A quoted token keeps its blanks; everything else splits on white space as
// it always did, stray and unclosed quotes included.
TEST(JobFile, QuotedTokenHoldsBlanksAndOldJobsReadAsBefore) {
    // Each case reads the same tokens twice, through path in one reader and through text in
    // another.
    struct Case {
        const char* text;
        std::vector<std::string> paths;  // path() of each token
        std::vector<std::string> texts;  // text() of each token
    } cases[] = {
        {"\"/home/me/my data/x.tra\" 4",
         {"/home/me/my data/x.tra", "4"},
         {"/home/me/my data/x.tra", "4"}},
        {"\"/a b\"/c\td.tra\r\n\"e\tf\"", {"/a b/c", "d.tra", "e\tf"}, {"/a b/c", "d.tra", "e\tf"}},
        {"\"/d/x.tra\" \"\"", {"/d/x.tra", ""}, {"\"/d/x.tra\"", "\"\""}},
        {"/d/x.tra \"open and never closed",
         {"/d/x.tra", "open", "and", "never", "closed"},
         {"/d/x.tra", "\"open", "and", "never", "closed"}},
        {"ab\"c d\"", {"abc", "d"}, {"ab\"c", "d\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        JobFile paths = JobFile::fromText(c.text, "job"), texts = JobFile::fromText(c.text, "job");
        for (size_t i = 0; i < c.paths.size(); ++i) {
            EXPECT_EQ(*paths.path("path"), c.paths[i]);
            EXPECT_EQ(*texts.text("text"), c.texts[i]);
        }
        EXPECT_TRUE(paths.atEnd());
    }
}

TEST(JobFile, ShortOrMalformedJobsNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"/a.tra", "ends before the inputs (token 2)"},
        {"/a.tra x", "\"x\" as the inputs (token 2); expected a whole number"},
        {"/a.tra 3.5", "\"3.5\" as the inputs"},
        {"/a.tra 99999999999", "fits in an int"},
    };
    for (const auto& c : cases) {
        JobFile job = JobFile::fromText(c.text, "/scratch/temp.txt");
        ASSERT_TRUE(job.path("pattern file").ok());
        auto inputs = job.integer("inputs");
        ASSERT_FALSE(inputs.ok()) << c.text;
        EXPECT_NE(inputs.error().find("/scratch/temp.txt"), std::string::npos);
        EXPECT_NE(inputs.error().find(c.expected), std::string::npos) << inputs.error();
    }
    // NaN, infinity and an overflowing 1e999 are refused; a leading plus and a negative exponent
    // are accepted; single returns a float.
    JobFile reals = JobFile::fromText("nan inf 1e999 +2.5 -3e-2", "job");
    EXPECT_FALSE(reals.real("a").ok());
    EXPECT_FALSE(reals.real("b").ok());
    EXPECT_FALSE(reals.real("c").ok());
    EXPECT_EQ(*reals.real("d"), 2.5);
    EXPECT_EQ(*reals.single("e"), -3e-2f);
}

TEST(JobFile, MissingFileIsAnErrorNamingIt) {
    auto job = JobFile::open("/nonexistent/folder/temp.txt");
    ASSERT_FALSE(job.ok());
    EXPECT_NE(job.error().find("/nonexistent/folder/temp.txt"), std::string::npos);
}

TEST(JobFile, PathsThatCannotTravelAreRecognised) {
    // Empty paths and paths holding a blank or a tab are flagged.
    EXPECT_TRUE(pathNeedsRefusal(""));
    EXPECT_TRUE(pathNeedsRefusal("/home/me/my data.tra"));
    EXPECT_TRUE(pathNeedsRefusal("/home/me/a\tb"));
    EXPECT_FALSE(pathNeedsRefusal("/home/me/data.tra"));
}

}  // namespace
}  // namespace tarnova
