/*
 * Tests the utility library directly, without running programs. It covers reading job files one
 * field per line, column lists checked against a width, delimited-text previews, the rounded
 * training share of a split, outputs that appear only on commit, and column statistics. The first
 * four tests use plain in-memory values. The UtilityFiles tests get a fresh scratch directory from
 * ScratchTest and write real files there. The table-driven tests loop over cases and show the
 * typed input or text when one fails.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "utilities/columnlist.h"
#include "utilities/columnselect.h"
#include "utilities/columnstats.h"
#include "utilities/dataoutput.h"
#include "utilities/delimited.h"
#include "utilities/joblines.h"
#include "utilities/splitting.h"

namespace tarnova::utilities {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

TEST(UtilityJobLines, EachLineIsOneFieldEvenWhenEmptyOrHoldingBlanks) {
    // CR LF ends split the text into an empty line, " 3 " with blanks around the number, a line of
    // blanks and a comma, and a path in two quoted pieces; only four lines are asked for, so the
    // empty lines after them are extra.
    auto job = JobLines::fromText("\r\n 3 \r\n2 5, 7\r\n\"/data/a\"\"b.tra\"\r\n\r\n\r\n", "job", 4,
                                  "four lines");
    ASSERT_TRUE(job.ok()) << job.error();
    EXPECT_EQ(job->text(1), "");
    EXPECT_EQ(*job->integer(2, "columns", 1), 3);
    EXPECT_EQ(job->text(3), "2 5, 7");
    // The two quoted pieces are expected to join into one path, "/data/ab.tra".
    EXPECT_EQ(*job->path(4, "file"), "/data/ab.tra");
    // An empty line read as a path is refused, and the message carries both its line number and
    // the label the caller passed.
    EXPECT_NE(job->path(1, "input file").error().find("line 1 (input file): no file name"),
              std::string::npos);

    auto tooSmall = job->integer(2, "columns", 4);
    EXPECT_NE(tooSmall.error().find("must be at least 4"), std::string::npos);
    auto notANumber = job->integer(3, "columns", 1);
    EXPECT_NE(notANumber.error().find("\"2 5, 7\" is not a whole number"), std::string::npos);

    // Three lines are asked for, but the test expects this text to count as only two, so the empty
    // line after "b" is not a third; the message names the job file as it was given.
    auto shortJob = JobLines::fromText("a\nb\n\n", "/s/temp.txt", 3, "x, y, z");
    ASSERT_FALSE(shortJob.ok());
    EXPECT_NE(shortJob.error().find("/s/temp.txt holds 2 line(s); it needs 3"), std::string::npos);
}

TEST(UtilityColumns, ListsSeparatedByBlanksOrCommasAreCheckedAgainstTheWidth) {
    struct Case {
        const char* typed;
        std::vector<int> columns;  // empty with a message part when refused
        const char* error;
    } cases[] = {
        {"2 5", {2, 5}, nullptr},
        {"2,5", {2, 5}, nullptr},
        {" 5 ,, 2\t", {5, 2}, nullptr},
        {"", {}, nullptr},
        {"0", {}, "column 0 is outside 1 to 6"},
        {"7", {}, "column 7 is outside 1 to 6"},
        {"2-4", {}, "\"2-4\" is not a column number"},
        {"1.5", {}, "\"1.5\" is not a column number"},
    };
    // The width is 6, so 0 and 7 fall outside; blanks, tabs and repeated commas all separate, an
    // empty list is accepted, and ranges or decimals are refused.
    for (const auto& c : cases) {
        auto parsed = parseColumnList(c.typed, 6, "the list");
        if (c.error) {
            ASSERT_FALSE(parsed.ok()) << c.typed;
            EXPECT_NE(parsed.error().find(c.error), std::string::npos) << parsed.error();
        } else {
            ASSERT_TRUE(parsed.ok()) << parsed.error();
            EXPECT_EQ(*parsed, c.columns) << c.typed;
        }
    }
    // A count of 3 against a list of two columns must fail.
    EXPECT_FALSE(columnsToDelete("1 2", 6, 3).ok());  // the count must match the list
    // The kept columns are 1 to 5 minus those listed, in ascending order whatever the order of the
    // list: {4, 2} leaves 1, 3, 5.
    EXPECT_EQ(keptColumns(5, {4, 2}), (std::vector<int>{1, 3, 5}));
}

// The preview a dialog shows: delimiter, header, width and the first rows.
TEST(UtilityDelimited, PreviewFindsDelimiterHeaderAndColumns) {
    struct Case {
        const char* text;
        char delimiter;
        bool header;
        size_t columns;
        std::vector<std::string> firstRow;
    } cases[] = {
        {"a,b,c\n1,2,3\n4,5,6\n", ',', true, 3, {"a", "b", "c"}},
        {"1,2\r\n3,4\r\n", ',', false, 2, {"1", "2"}},
        {"\"name, first\",2\n\"x\",3\n", ',', true, 2, {"name, first", "2"}},
        {"0,5;1,5\n2;3\n", ';', false, 2, {"0,5", "1,5"}},
        {"h1\th2\n1\t2\n", '\t', true, 2, {"h1", "h2"}},
        {"1 2  3\n4\t5 6\n", ' ', false, 3, {"1", "2", "3"}},
        // A steady count wins; a ragged row still shows the file's delimiter.
        {"1;2,5\n3;4,5,6\n", ';', false, 2, {"1", "2,5"}},
        {"1,2\n3,4,5\n", ',', false, 2, {"1", "2"}},
        {"1 2,5\n3 4\n", ' ', false, 2, {"1", "2,5"}},
        {"\n\nx,y\n", ',', true, 2, {"x", "y"}},
        {"", ' ', false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument caps the rows shown at 2, which the size check below holds every
        // case to.
        DelimitedPreview preview = previewDelimitedText(c.text, 2);
        EXPECT_EQ(preview.delimiter, c.delimiter);
        EXPECT_EQ(preview.header, c.header);
        EXPECT_EQ(preview.columns, c.columns);
        EXPECT_LE(preview.rows.size(), 2u);
        if (!c.firstRow.empty()) {
            ASSERT_FALSE(preview.rows.empty());
            EXPECT_EQ(preview.rows[0], c.firstRow);
        }
    }
    std::string many;
    for (int i = 0; i < 30; ++i) many += std::to_string(i) + ";" + std::to_string(-i) + "\n";
    // Thirty lines with no cap given are expected to preview as 10 rows.
    EXPECT_EQ(previewDelimitedText(many).rows.size(), 10u);
}

TEST(UtilitySplit, TrainingCountIsTheRoundedShareWithHalvesUp) {
    struct Case {
        double ratio;
        size_t patterns;
        size_t training;
    } cases[] = {
        {0.7, 5, 4},  // 3.5: a percentage is taken exactly, not as 3.4999…
        {0.7, 10, 7},
        {0.7, 1000, 700},
        {1.0, 9, 9},
        {0.01, 49, 0},
        {0.01, 50, 1},
        {0.5, 1, 1},
        {0.3, 3000000001u, 900000000},
        // The single-precision value the front end writes for 70 % reads as 0.7.
        {double(0.7f), 5, 4},
    };
    // Halves round up: 0.7 of 5 is 3.5, giving 4; 0.01 of 49 is 0.49, giving 0, and of 50 is 0.5,
    // giving 1; 0.3 of 3000000001 is 900000000.3, a count past 32-bit range, giving 900000000.
    for (const auto& c : cases) {
        EXPECT_EQ(trainingCount(c.ratio, c.patterns), c.training)
            << c.ratio << " of " << c.patterns;
    }
}

class UtilityFiles : public ScratchTest {};

TEST_F(UtilityFiles, AnOutputThatNamesAnInputOrAnotherOutputIsRefused) {
    writeText(scratch("data.tra"), "1\n");
    // The link and the "sub/.." path name the input by other spellings, so a clash must be found
    // by the file they reach, not by the text of the name.
    std::filesystem::create_symlink(scratch("data.tra"), scratch("link.tra"));
    std::vector<NamedFile> inputs = {{"input file", scratch("data.tra")}};
    auto relative = scratch_ / "sub" / ".." / "data.tra";
    // The folder must exist before the check runs, or "sub/.." would lead nowhere.
    std::filesystem::create_directory(scratch("sub"));

    EXPECT_TRUE(refuseClashes({{"output file", scratch("out.tra")}}, inputs).ok());
    for (const auto& same : {scratch("link.tra"), relative}) {
        auto refused = refuseClashes({{"output file", same}}, inputs);
        ASSERT_FALSE(refused.ok()) << same;
        EXPECT_NE(refused.error().find("is the input file"), std::string::npos);
    }
    // Two outputs of one name, neither created yet.
    auto twice = refuseClashes(
        {{"training file", scratch("x.tra")}, {"testing file", scratch_ / "sub/../x.tra"}}, inputs);
    // Neither x.tra path exists yet, and the two are still found to be one file.
    ASSERT_FALSE(twice.ok());
    EXPECT_NE(twice.error().find("are the same file"), std::string::npos);
}

TEST_F(UtilityFiles, AnOutputAppearsOnlyWhenCommitted) {
    writeText(scratch("out.tra"), "earlier\n");
    {
        auto out = PatternOutput::create(scratch("out.tra"));
        ASSERT_TRUE(out.ok()) << out.error();
        out->add(1.0);
        out->endPattern();
        // Dropped without commit(): a failed run.
    }
    // An earlier file keeps its content when a writer is dropped without commit().
    EXPECT_EQ(readText(scratch("out.tra")), "earlier\n");
    size_t files = 0;
    // Counting every entry catches any leftover hidden file next to out.tra.
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(scratch_)) ++files;
    EXPECT_EQ(files, 1u) << "no hidden partial file is left";

    auto out = PatternOutput::create(scratch("out.tra"));
    ASSERT_TRUE(out.ok());
    for (double value : {0.1, -2.5e-300, 1e21, 123456789.0}) out->add(value);
    out->endPattern();
    ASSERT_TRUE(out->commit().ok());
    // Each value is written in its shortest form, one blank apart, with a line end closing the
    // pattern.
    EXPECT_EQ(readText(scratch("out.tra")), "0.1 -2.5e-300 1e+21 123456789\n");

    // A missing folder fails at create(), and the error names the path.
    auto missingFolder = PatternOutput::create(scratch("no/such/folder/out.tra"));
    ASSERT_FALSE(missingFolder.ok());
    EXPECT_NE(missingFolder.error().find("no/such/folder/out.tra"), std::string::npos);
}

// A run killed between naming its output and moving it into place leaves a
// hidden file; the next output of that name removes it once its writer is gone.
TEST_F(UtilityFiles, HiddenFilesOfKilledWritersAreRemovedAndLiveOnesKept) {
    // The child exits at once; after waitpid its process number belongs to no living writer, which
    // makes the hidden file named with it stale.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = ".out.tra.partial-" + std::to_string(gone);
    const std::string live = ".out.tra.partial-1";  // init never ends
    const std::string other = ".other.tra.partial-" + std::to_string(gone);
    // Three hidden files: one of a dead writer of out.tra, one of a live writer, and one of a dead
    // writer of another output; only the first may be removed.
    for (const auto& name : {stale, live, other}) writeText(scratch(name), "half a patt");

    auto out = PatternOutput::create(scratch("out.tra"));
    ASSERT_TRUE(out.ok());
    out->add(1.0);
    out->endPattern();
    ASSERT_TRUE(out->commit().ok());
    EXPECT_FALSE(std::filesystem::exists(scratch(stale)));
    EXPECT_TRUE(std::filesystem::exists(scratch(live)));
    EXPECT_TRUE(std::filesystem::exists(scratch(other)));
}

TEST_F(UtilityFiles, StatisticsStayAccurateFarFromZero) {
    // 2 4 4 4 5 5 7 9 has mean 5 and deviation 2 (divided by P); shifting by 1e9
    // moves the mean and leaves the deviation, which a plain sum of squares would
    // lose entirely (its rounding step near 8e18 is about 1000). The report shows
    // six decimals.
    std::string text;
    for (int value : {2, 4, 4, 4, 5, 5, 7, 9}) {
        text += std::to_string(value) + " " + std::to_string(1000000000 + value) + "\n";
    }
    writeText(scratch("data.tra"), text);
    // The second argument is the number of columns read from each line.
    auto stats = columnStatistics(scratch("data.tra"), 2);
    ASSERT_TRUE(stats.ok()) << stats.error();
    ASSERT_EQ(stats->columns.size(), 2u);
    EXPECT_DOUBLE_EQ(stats->columns[0].mean, 5.0);
    EXPECT_DOUBLE_EQ(stats->columns[0].deviation, 2.0);
    EXPECT_DOUBLE_EQ(stats->columns[1].mean, 1000000005.0);
    // The shifted column is compared with a tolerance, since its values sit near 1e9.
    EXPECT_NEAR(stats->columns[1].deviation, 2.0, 1e-7);
    EXPECT_EQ(stats->columns[1].minimum, 1000000002.0);
    EXPECT_EQ(stats->columns[1].maximum, 1000000009.0);

    // The variance of 1e300 and -1e300 is 1e600, beyond the range of a double, and the test
    // expects a refusal that mentions "too large".
    writeText(scratch("huge.tra"), "1e300\n-1e300\n");
    auto huge = columnStatistics(scratch("huge.tra"), 1);
    ASSERT_FALSE(huge.ok());
    EXPECT_NE(huge.error().find("too large"), std::string::npos);
}

}  // namespace
}  // namespace tarnova::utilities
