/*
 * Runs the netwidth and inputrank tools end to end on generated text data, checking exit status,
 * flags, console output and result files. generatedData writes reproducible patterns, and
 * tableRows parses the index and MSE rows of result.txt. The netwidth tests cover a full prune
 * from twelve modules, the refusal of thirteen, a job with no module count worth a hidden unit,
 * and refused jobs. The inputrank tests reuse the same fixture and check that an input with no
 * effect ranks last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "common/random.h"
#include "tests/pln/pln_fixtures.h"
#include "tests/pln/tool_fixtures.h"

namespace tarnova::pln {
namespace {

using tarnova::testing::readText;
using tarnova::testing::writeText;
using testing::PlnToolTest;
namespace fs = std::filesystem;

// `inputs` inputs in [-1, 1], then the outputs of `targets`.
template <class Targets>
std::string generatedData(size_t count, int inputs, Targets targets) {
    // Fixed seeds make every run write the same data, so assertions on counts and rows are
    // repeatable.
    UniformGenerator uniform(41, 42, 43);
    std::string text;
    char number[32];
    std::vector<double> x(static_cast<size_t>(inputs));
    for (size_t p = 0; p < count; ++p) {
        for (double& value : x) {
            // Scaling next() by 2 and subtracting 1 maps each input into [-1, 1]. Targets are
            // computed from the same x vector once all its inputs are drawn.
            value = uniform.next() * 2 - 1;
            // Every value, including the last on a line, is followed by a space.
            std::snprintf(number, sizeof number, "%.6f ", value);
            text += number;
        }
        for (double t : targets(x)) {
            std::snprintf(number, sizeof number, "%.6f ", t);
            text += number;
        }
        text += "\n";
    }
    return text;
}

std::vector<std::pair<int, double>> tableRows(const std::string& report) {
    std::vector<std::pair<int, double>> rows;
    // A row is a tab, the index, a space, seven tabs, a space and a six-decimal number, optionally
    // negative.
    std::regex row(R"(\t(\d+) \t{7} (-?\d+\.\d{6})\n)");
    for (std::sregex_iterator it(report.begin(), report.end(), row), end; it != end; ++it)
        rows.emplace_back(std::stoi((*it)[1]), std::stod((*it)[2]));
    return rows;
}

class PlnNetwidthTest : public PlnToolTest {
  protected:
    void SetUp() override {
        PlnToolTest::SetUp();
        // 1500 patterns with two inputs and a target that bends along both, so more modules keep
        // lowering the error.
        writeText(scratch("bent.tra"), generatedData(1500, 2, [](const std::vector<double>& x) {
                      return std::vector<double>{std::fabs(x[0]) + x[1] * x[1] + 0.3 * x[0] * x[1]};
                  }));
    }
    // The result is the data path followed by N, M, K and Kmin, each after a space. For example,
    // job("bent.tra", 2, 1, 12, 1) gives "<scratch>/bent.tra 2 1 12 1".
    std::string job(const std::string& file, int N, int M, int K, int Kmin) const {
        std::string text = scratch(file).string();
        for (int value : {N, M, K, Kmin}) text.append(" ").append(std::to_string(value));
        return text;
    }
};

TEST_F(PlnNetwidthTest, PrunesTwelveModulesRefittingAfterDeletionsFromOddCounts) {
    auto run = runTool("netwidth", job("bent.tra", 2, 1, 12, 1));
    ASSERT_EQ(run.status, 0) << run.errors;
    // If any cluster had no members, the expected flags and fit count below would not apply.
    ASSERT_EQ(run.output.find("No Members"), std::string::npos) << "needs twelve live clusters";

    // Expected flags are -4, -3 and -2, then one flag per count from 12 down to 2, then -1.
    std::vector<std::string> expected = {"-4", "-3", "-2"};
    for (int h = 12; h >= 2; --h) expected.push_back(std::to_string(h));
    expected.push_back("-1");
    EXPECT_EQ(flags(), expected);

    // What the console shows between the fits: the counts h deleted from.
    std::regex fitLine(R"(\nTotal MS Error :  \d+\.\d{6}\n)");
    std::vector<std::string> between;
    for (std::sregex_token_iterator it(run.output.begin(), run.output.end(), fitLine, -1), end;
         it != end; ++it)
        between.push_back(*it);
    ASSERT_EQ(between.size(), 7u) << "the first fit and fits after h = 11, 9, 7, 5, 3";
    // Each count is printed once its deletion is done, and once its refit is done when the count
    // is odd. So the text between fits is counts run together: "1110" is 11 then 10. The first fit
    // is followed by 12 alone, because deleting from 12 brings no refit.
    EXPECT_EQ(std::vector<std::string>(between.begin() + 1, between.end() - 1),
              (std::vector<std::string>{"12", "1110", "98", "76", "54"}));
    // The tail starts with 3 then 2, the last two counts deleted from.
    EXPECT_EQ(between.back().rfind("32", 0), 0u);

    // N = 2, M = 1: H = 0, 1, 2, 2, 3, 4, 5, 6, 6, 7, 8, 9 for 1 .. 12 modules; the
    // list runs 0 .. 8 and the files hold all but its last entry.
    const double Eg = std::stod(run.output.substr(run.output.find("is: ") + 4));
    auto rows = tableRows(readText(scratch("result.txt")));
    // Eight rows are expected, for hidden counts 0 to 7 in order. Counts with equal hidden units
    // are merged, so no index repeats.
    ASSERT_EQ(rows.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(rows[size_t(i)].first, i);
    // Row 0 must equal the global error read from the console, exactly.
    EXPECT_EQ(rows[0].second, Eg) << "no hidden units: the global map alone";
    auto series = lines("resultfordisplay.txt");
    // The display file alternates an index line and an MSE line, so eight rows give 16 lines.
    ASSERT_EQ(series.size(), 16u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(std::stoi(series[2 * i]), rows[i].first);
        EXPECT_EQ(std::stod(series[2 * i + 1]), rows[i].second);
    }
    // Hidden count 8, the last list entry, appears on the console but not in the files.
    EXPECT_NE(run.output.find("\n8     "), std::string::npos) << "the last entry, console only";

    // Netwidth keeps no text residual file, and it leaves Plnsimple.txt and fitdata.tra empty.
    // Inputrank's test below expects the opposite for the residual and fit files.
    EXPECT_FALSE(fs::exists(scratch("PlnRemovedGlobal.tmp")));
    EXPECT_EQ(readText(scratch("Plnsimple.txt")), "");
    EXPECT_EQ(readText(scratch("fitdata.tra")), "");
}

// K = 13 is over the limit: exit status 1, a single -99 flag, and no result.txt.
TEST_F(PlnNetwidthTest, MoreThanTwelveClustersIsRefusedWithItsOwnFlag) {
    auto run = runTool("netwidth", job("bent.tra", 2, 1, 13, 1));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(flags(), std::vector<std::string>{"-99"});
    EXPECT_FALSE(fs::exists(scratch("result.txt")));
}

// One input and two outputs with K = 3. The test expects only the global row (index 0), two
// display lines, and a console note.
TEST_F(PlnNetwidthTest, NoModuleCountWorthAHiddenUnitLeavesTheGlobalEntryAlone) {
    writeText(scratch("wide.tra"), generatedData(300, 1, [](const std::vector<double>& x) {
                  return std::vector<double>{std::sin(3 * x[0]), x[0] * x[0]};
              }));
    auto run = runTool("netwidth", job("wide.tra", 1, 2, 3, 1));
    ASSERT_EQ(run.status, 0) << run.errors;
    auto rows = tableRows(readText(scratch("result.txt")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(lines("resultfordisplay.txt").size(), 2u);
    EXPECT_NE(run.output.find("only the global map"), std::string::npos) << run.output;
    EXPECT_EQ(flags().back(), "-1");
}

// Each case must exit nonzero, name its problem on stderr, and never write the -1 flag. The cases
// are: no job file, Kmin = 0, Kmin above K, and a missing data file.
TEST_F(PlnNetwidthTest, RefusedJobsStopWithAMessageAndNoEndValue) {
    struct Case {
        std::string job;
        std::string message;
    } cases[] = {
        {"", "temp.txt"},
        {job("bent.tra", 2, 1, 12, 0), "stop pruning at 0 modules"},
        {job("bent.tra", 2, 1, 5, 6), "stop pruning at 6 modules"},
        {job("none.tra", 2, 1, 12, 1), "none.tra"},
    };
    for (const auto& c : cases) {
        tarnova::testing::ProgramRun run;
        // An empty job means the tool runs with no job file at all. temp.txt is removed first so
        // it cannot be read.
        if (c.job.empty()) {
            fs::remove(scratch("temp.txt"));
            run = runInScratch("netwidth");
        } else {
            run = runTool("netwidth", c.job);
        }
        EXPECT_NE(run.status, 0) << c.job;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.job << ": " << run.errors;
        auto written = flags();
        EXPECT_EQ(std::find(written.begin(), written.end(), "-1"), written.end()) << c.job;
    }
}

// Inputrank tests reuse the netwidth fixture, including its bent.tra, which the refused-job cases
// name.
class PlnInputrankTest : public PlnNetwidthTest {};

TEST_F(PlnInputrankTest, AnInputWithoutInfluenceRanksLast) {
    // Input 2 takes no part in either output.
    writeText(scratch("rank.tra"), generatedData(800, 3, [](const std::vector<double>& x) {
                  return std::vector<double>{x[0] * x[0] + 2 * x[1], std::sin(2 * x[0])};
              }));
    // The job is the data path followed by 3, 2 and 5.
    auto run = runTool("inputrank", scratch("rank.tra").string() + " 3 2 5");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Only the four fixed flags appear, with no per-count entries.
    EXPECT_EQ(flags(), (std::vector<std::string>{"-4", "-3", "-2", "-1"}));

    const std::string report = readText(scratch("resultinputrank.txt"));
    EXPECT_EQ(report.rfind(
                  "The File Name is : rank.tra\t\n\nThis is the feature selection program.\n\n", 0),
              0u);
    // Each line names the input's index and a six-decimal weight.
    std::regex line(R"(The \[(\d)\]th input has importance weights:\t\t(\d\.\d{6})\n)");
    std::vector<double> importance;
    for (std::sregex_iterator it(report.begin(), report.end(), line), end; it != end; ++it)
        importance.push_back(std::stod((*it)[2]));
    ASSERT_EQ(importance.size(), 3u);
    // The weights sum to 1 within 2e-6, since rounding each of three printed values by up to 5e-7
    // adds up to 1.5e-6.
    EXPECT_NEAR(importance[0] + importance[1] + importance[2], 1.0, 2e-6);
    EXPECT_LT(importance[2], 0.05);
    EXPECT_LT(importance[2], importance[0]);
    EXPECT_LT(importance[2], importance[1]);

    // The fit file: one line per pattern of z, r, the two modules and two errors.
    auto fit = lines("fitdata.tra");
    ASSERT_EQ(fit.size(), 800u);
    std::istringstream first(fit[0]);
    std::vector<std::string> tokens;
    for (std::string token; first >> token;) tokens.push_back(token);
    EXPECT_EQ(tokens.size(), 3u + 2 + 4);
    EXPECT_EQ(lines("PlnRemovedGlobal.tmp").size(), 800u) << "the text residual file is kept";

    // Members recounted from the fit file cover every pattern.
    const std::string summary = readText(scratch("PlnResult.txt"));
    // Summing the members over every module line must give all 800 patterns.
    std::regex counted(R"(Module \d+ has (\d+) members  Error \d+\.\d{6}\n)");
    size_t members = 0;
    for (std::sregex_iterator it(summary.begin(), summary.end(), counted), end; it != end; ++it)
        members += std::stoul((*it)[1]);
    EXPECT_EQ(members, 800u);
    EXPECT_NE(summary.find("Module 0 has now  "), std::string::npos);
    EXPECT_NE(summary.find("\nTotal MS Error :  "), std::string::npos);
}

// The same refusal contract applies to inputrank: no job file, a count of 0, and a missing data
// file.
TEST_F(PlnInputrankTest, RefusedJobsStopWithAMessageAndNoEndValue) {
    struct Case {
        std::string job;
        std::string message;
    } cases[] = {
        {"", "temp.txt"},
        {scratch("bent.tra").string() + " 2 1 0", "at least 1 is needed"},
        {scratch("none.tra").string() + " 2 1 30", "none.tra"},
    };
    for (const auto& c : cases) {
        tarnova::testing::ProgramRun run;
        if (c.job.empty()) {
            fs::remove(scratch("temp.txt"));
            run = runInScratch("inputrank");
        } else {
            run = runTool("inputrank", c.job);
        }
        EXPECT_NE(run.status, 0) << c.job;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.job << ": " << run.errors;
        auto written = flags();
        EXPECT_EQ(std::find(written.begin(), written.end(), "-1"), written.end()) << c.job;
    }
}

}  // namespace
}  // namespace tarnova::pln
