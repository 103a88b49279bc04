/*
 * Runs the colbins program in a scratch directory with a job of data path, column count, column,
 * first row, last row and bin count, then checks the files it writes. histogram.txt holds the
 * maximum, the minimum and the bin counts, colplot.txt the chosen column, and column.txt every row
 * tab-separated. Before each run, run() writes the job to temp.txt and sets flag.txt to "1". A
 * good job turns the flag to "0"; a refused job or an unwritable output leaves it at "1" and ends
 * with a nonzero status.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "tests/support/scratch.h"

namespace tarnova {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;
namespace fs = std::filesystem;

// Skips the maximum and minimum at the head of histogram.txt and collects the integer counts that
// follow.
std::vector<int> countsOf(const std::string& histogram) {
    std::istringstream in(histogram);
    double maximum = 0, minimum = 0;
    in >> maximum >> minimum;
    std::vector<int> counts;
    for (int c; in >> c;) counts.push_back(c);
    return counts;
}

class Colbins : public ScratchTest {
  protected:
    // Resetting the flag before every run lets each check see what this run did to it, not an
    // earlier one.
    testing::ProgramRun run(const std::string& job) {
        writeText(scratch("temp.txt"), job);
        writeText(scratch("flag.txt"), "1");
        return runInScratch("colbins");
    }
};

TEST_F(Colbins, MaximumJoinsTheLastBinAndTheMaximumComesFirst) {
    // Column 2 holds 0 to 4, so four bins have width 1: 0, 1 and 2 get one each, and 3 shares the
    // last bin with the maximum 4, giving 1 1 1 2.
    writeText(scratch("data.txt"), "9 0\n9 1\n9 2\n9 3\n9 4");
    auto result = run(scratch("data.txt").string() + " 2 2 1 5 4");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readText(scratch("histogram.txt")), "4.000000\n0.000000\n1\n1\n1\n2\n");
    EXPECT_EQ(readText(scratch("colplot.txt")),
              "0.000000\n1.000000\n2.000000\n3.000000\n4.000000\n");
    EXPECT_EQ(readText(scratch("column.txt")),
              "9.000000\t0.000000\t\n9.000000\t1.000000\t\n9.000000\t2.000000\t\n"
              "9.000000\t3.000000\t\n9.000000\t4.000000\t\n");
    EXPECT_EQ(readText(scratch("flag.txt")), "0");
}

TEST_F(Colbins, CountsAddUpToTheSelectedRows) {
    std::mt19937 random(3);
    std::normal_distribution<double> normal(5.0, 2.0);
    std::string text;
    for (int r = 0; r < 500; ++r)
        text += std::to_string(normal(random)) + " " + std::to_string(normal(random)) + "\n";
    writeText(scratch("data.txt"), text);
    const struct {
        int first, last, bins;
        int rows;
    } cases[] = {{1, 500, 7, 500}, {17, 230, 1, 214}, {450, 900, 13, 51}, {42, 42, 3, 1}};
    for (const auto& c : cases) {
        auto result = run(scratch("data.txt").string() + " 2 1 " + std::to_string(c.first) + " " +
                          std::to_string(c.last) + " " + std::to_string(c.bins));
        ASSERT_EQ(result.status, 0) << result.errors;
        auto counts = countsOf(readText(scratch("histogram.txt")));
        ASSERT_EQ(counts.size(), size_t(c.bins));
        int total = 0;
        for (int n : counts) total += n;
        EXPECT_EQ(total, c.rows) << c.first << "-" << c.last;
    }
    // One row: its value is maximum and minimum, alone in the first bin.
    EXPECT_EQ(countsOf(readText(scratch("histogram.txt"))), (std::vector<int>{1, 0, 0}));
}

TEST_F(Colbins, EqualValuesAllGoToTheFirstBin) {
    writeText(scratch("data.txt"), "2.5 1\n2.5 2\n2.5 3\n");
    // Maximum equals minimum, so there is no bin width; the test expects all three rows in the
    // first bin and a note in the output.
    auto result = run(scratch("data.txt").string() + " 2 1 1 3 4");
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readText(scratch("histogram.txt")), "2.500000\n2.500000\n3\n0\n0\n0\n");
    EXPECT_NE(result.output.find("first bin"), std::string::npos) << result.output;
}

TEST_F(Colbins, BadJobsLeaveTheFlagAlone) {
    writeText(scratch("data.txt"), "1 2\n3 4\n");
    const std::string data = scratch("data.txt").string();
    const struct {
        std::string job;
        const char* message;
    } cases[] = {
        {data + " 2 1 2 1 4", "ending row T"},
        {data + " 2 1 3 5 4", "has only 2 rows"},
        {data + " 2 3 1 2 4", "column number c"},
        {data + " 2 0 1 2 4", "column number c"},
        {data + " 2 1 1 2 0", "number of bins B"},
        {data + " 2 1 1 2", "number of bins B"},
        {"\"" + data + "\" 2 1 1 2 4", "Cannot open the pattern file"},
    };
    // Each bad job must end with status 1 and its own message, and must not touch the flag.
    for (const auto& c : cases) {
        auto result = run(c.job);
        EXPECT_EQ(result.status, 1) << c.job;
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        EXPECT_EQ(readText(scratch("flag.txt")), "1") << c.job;
    }
}

TEST_F(Colbins, AColumnPlotThatCannotBeWrittenEndsWithStatusTwo) {
    writeText(scratch("data.txt"), "1\n2\n");
    // A directory named colplot.txt cannot be opened for writing, so the job is accepted but the
    // output step fails.
    fs::create_directory(scratch("colplot.txt"));
    auto result = run(scratch("data.txt").string() + " 1 1 1 2 2");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.errors.find("colplot.txt"), std::string::npos) << result.errors;
    EXPECT_EQ(readText(scratch("flag.txt")), "1");
}

}  // namespace
}  // namespace tarnova
