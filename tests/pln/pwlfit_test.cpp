/*
 * Runs pwlfit end to end on 600 noisy bent patterns and checks flags, the weights file written for
 * each size, result tables, rescoring by pwlscore, repeatability and refusals. bentData writes
 * reproducible two-input data, tableRows parses result.txt, and globalError reads the global MSE
 * from the console. Each job quotes the data path and passes N = 2, M = 1, K and Kmin.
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

// Two inputs, one output bent along both inputs: a PLN has something to gain
// from every module.
std::string bentData(size_t count) {
    // Fixed seeds make both runs in TwoRunsWriteIdenticalFiles see identical data.
    UniformGenerator uniform(101, 202, 303);
    std::string text;
    char line[128];
    for (size_t p = 0; p < count; ++p) {
        const double x0 = uniform.next() * 2 - 1, x1 = uniform.next() * 2 - 1;
        // A small noise term, at most 0.01, keeps the fit from being exact.
        const double t = std::fabs(x0) + x1 * x1 + 0.3 * x0 * x1 + 0.01 * uniform.next();
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", x0, x1, t);
        text += line;
    }
    return text;
}

// "\t%d \t\t\t\t\t\t\t %f\n" rows of result.txt.
std::vector<std::pair<int, double>> tableRows(const std::string& report) {
    std::vector<std::pair<int, double>> rows;
    std::regex row(R"(\t(\d+) \t{7} (-?\d+\.\d{6})\n)");
    for (std::sregex_iterator it(report.begin(), report.end(), row), end; it != end; ++it)
        rows.emplace_back(std::stoi((*it)[1]), std::stod((*it)[2]));
    return rows;
}

double globalError(const std::string& console) {
    // The marker must match the console text character for character, spelling included.
    const std::string marker = "After Gloabal mapping the Total Error is: ";
    size_t at = console.find(marker);
    // A missing marker records a failure but does not stop the test.
    EXPECT_NE(at, std::string::npos);
    return std::stod(console.substr(at + marker.size()));
}

class PlnPwlfitTest : public PlnToolTest {
  protected:
    void SetUp() override {
        PlnToolTest::SetUp();
        writeText(scratch("bent.tra"), bentData(600));
    }
    // The path is quoted, and the job ends with a newline, e.g. "\"<scratch>/bent.tra\" 2 1 3
    // 1\n".
    std::string job(int K, int Kmin) const {
        std::string text = "\"";
        text += scratch("bent.tra").string();
        text += "\" 2 1 " + std::to_string(K) + " " + std::to_string(Kmin) + "\n";
        return text;
    }
};

// Starting from 3 modules with Kmin = 1, flags 3 and 2 mark the two deletions. Weights files exist
// only for 2 and 1 modules, never for the starting 3.
TEST_F(PlnPwlfitTest, PrunesFromThreeModulesToOneWritingAWeightsFilePerSize) {
    auto run = runTool("pwlfit", job(3, 1));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.output.find("No Members"), std::string::npos) << "needs three live clusters";

    EXPECT_EQ(flags(), (std::vector<std::string>{"-4", "-3", "-2", "3", "2", "-1"}));
    EXPECT_EQ(readText(scratch("wtfordisp.txt")), "2.wts\n1.wts\n");
    EXPECT_TRUE(fs::exists(scratch("2.wts")));
    EXPECT_TRUE(fs::exists(scratch("1.wts")));
    EXPECT_FALSE(fs::exists(scratch("3.wts")));

    const double Eg = globalError(run.output);
    auto rows = tableRows(readText(scratch("result.txt")));
    // With N = 2 and M = 1, 1, 2 and 3 modules give 0, 1 and 2 hidden units, so there are three
    // rows. Row 0 holds the global error.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, 0);
    EXPECT_EQ(rows[0].second, Eg);
    EXPECT_EQ(rows[1].first, 1);
    EXPECT_EQ(rows[2].first, 2);
    EXPECT_LT(rows[2].second, rows[0].second) << "two modules beat the global map alone";
    auto series = lines("resultfordisplay.txt");
    ASSERT_EQ(series.size(), 3u);
    // Unlike netwidth's index and value pairs, this display file holds only the MSEs, one per
    // line.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(std::stod(series[i]), rows[i].second);

    // The files of the current directory (the scratch directory here).
    char summary[96];
    // Formatting Eg with %f reproduces the six-decimal text the tool wrote, so the whole file can
    // be compared as a string.
    std::snprintf(summary, sizeof summary, "Total Error after Global Mapping is: %f\n\n", Eg);
    EXPECT_EQ(readText(scratch("PlnResult.txt")), summary);
    auto log = lines("Plnsimple.txt");
    // The first line starts with "3 ". The next two carry, after a two-character prefix, the MSEs
    // for 2 and then 1 modules.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("3 ", 0), 0u);
    EXPECT_EQ(std::stod(log[1].substr(2)), rows[2].second);
    EXPECT_EQ(std::stod(log[2].substr(2)), rows[1].second);
    EXPECT_EQ(readText(scratch("fitdata.tra")), "");
    EXPECT_FALSE(fs::exists(scratch("PlnRemovedGlobal.tmp")));
    EXPECT_NE(run.output.find("\n Writing weights to 2 \n"), std::string::npos);
    // std::to_string prints six decimals, and the first eight characters match the console's MSE
    // after the "2     " prefix.
    EXPECT_NE(run.output.find("2     " + std::to_string(rows[2].second).substr(0, 8)),
              std::string::npos);
}

TEST_F(PlnPwlfitTest, WeightsFileHoldsTheLayoutAndOnlySixDecimalNumbers) {
    ASSERT_EQ(runTool("pwlfit", job(3, 1)).status, 0);
    auto file = lines("2.wts");
    // name, N, M, K', M global rows, w, mu, sigma, K'*M maps, K' centers, radii.
    ASSERT_EQ(file.size(), 4u + 1 + 3 + 2 + 2 + 1);
    EXPECT_EQ(file[0], "bent.tra");
    EXPECT_EQ(file[1], "2");
    EXPECT_EQ(file[2], "1");
    EXPECT_EQ(file[3], "2");
    // Expected numbers per line: the global row has N + 1 = 3, w, mu and sigma have 2 each, each
    // map has 3, and each center and the radii line have 2. Every number is preceded by exactly
    // two spaces, so counting pairs of spaces counts numbers.
    const size_t counts[] = {3, 2, 2, 2, 3, 3, 2, 2, 2};
    std::regex numbers(R"((  -?\d+\.\d{6})+)");
    for (size_t l = 4; l < file.size(); ++l) {
        EXPECT_TRUE(std::regex_match(file[l], numbers)) << file[l];
        EXPECT_EQ(pln::testing::occurrences(file[l], "  "), counts[l - 4]) << l;
    }
    // Distance weights sum to N.
    std::istringstream w(file[5]);
    double a = 0, b = 0;
    w >> a >> b;
    EXPECT_NEAR(a + b, 2.0, 2e-6);
}

// pwlscore rescores the training file with the 1- and 2-module weights and must match the MSE rows
// of result.txt.
TEST_F(PlnPwlfitTest, ScoringTheTrainingFileRepeatsTheRecordedMse) {
    ASSERT_EQ(runTool("pwlfit", job(3, 1)).status, 0);
    auto rows = tableRows(readText(scratch("result.txt")));
    ASSERT_EQ(rows.size(), 3u);
    for (int modules : {1, 2}) {
        auto run = runTool("pwlscore", scratch("bent.tra").string() + " " +
                                           scratch(std::to_string(modules) + ".wts").string());
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string marker = "Total MS Error :  ";
        const double mse = std::stod(run.output.substr(run.output.find(marker) + marker.size()));
        // The weights file keeps six decimals, so the last digits may move.
        EXPECT_NEAR(mse, rows[size_t(modules)].second, 2e-5) << modules;
    }
}

// Both runs use the same seeded data and must write byte-identical files, except the weights list.
TEST_F(PlnPwlfitTest, TwoRunsWriteIdenticalFiles) {
    const char* files[] = {"2.wts", "1.wts", "result.txt", "resultfordisplay.txt", "Plnsimple.txt"};
    ASSERT_EQ(runTool("pwlfit", job(3, 1)).status, 0);
    std::vector<std::string> first;
    for (const char* file : files) first.push_back(readText(scratch(file)));
    ASSERT_EQ(runTool("pwlfit", job(3, 1)).status, 0);
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(readText(scratch(files[i])), first[i]) << files[i];
    EXPECT_EQ(readText(scratch("wtfordisp.txt")), "2.wts\n1.wts\n2.wts\n1.wts\n")
        << "the weights list is appended to, never emptied";
}

// K = 11 is over the limit: exit status 1, a single -99 flag, and no result.txt.
TEST_F(PlnPwlfitTest, MoreThanTenClustersIsRefusedWithItsOwnFlag) {
    auto run = runTool("pwlfit", job(11, 1));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(flags(), std::vector<std::string>{"-99"});
    EXPECT_FALSE(fs::exists(scratch("result.txt")));
}

// With K = Kmin = 3 nothing is deleted. The single row is indexed 2, the hidden count for 3
// modules, and holds the global error.
TEST_F(PlnPwlfitTest, NothingToPruneGivesOneRowWithTheGlobalError) {
    auto run = runTool("pwlfit", job(3, 3));
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(flags(), (std::vector<std::string>{"-4", "-3", "-2", "-1"}));
    EXPECT_FALSE(fs::exists(scratch("2.wts")));
    EXPECT_EQ(readText(scratch("wtfordisp.txt")), "");
    auto rows = tableRows(readText(scratch("result.txt")));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, 2);
    EXPECT_EQ(rows[0].second, globalError(run.output));
}

TEST_F(PlnPwlfitTest, RefusedJobsStopWithAMessageAndNoEndValue) {
    writeText(scratch("empty.tra"), "");
    // The second column is constant at 5, so the message names Input 1.
    writeText(scratch("constant.tra"), "1 5 2\n2 5 3\n3 5 1\n");
    const std::string bent = scratch("bent.tra").string();
    struct Case {
        std::string job;  // empty: no job file at all
        std::string message;
    } cases[] = {
        {"", "temp.txt"},
        {scratch("missing.tra").string() + " 2 1 3 1", "missing.tra"},
        {bent + " 2 1 3 0", "stop pruning at 0 modules"},
        {bent + " 2 1 3 4", "stop pruning at 4 modules"},
        {bent + " 0 1 3 1", "0 inputs"},
        {bent + " 2 1", "number of clusters"},
        {scratch("empty.tra").string() + " 2 1 3 1", "no complete pattern"},
        {scratch("constant.tra").string() + " 2 1 3 1", "Input 1"},
    };
    for (const auto& c : cases) {
        tarnova::testing::ProgramRun run;
        if (c.job.empty()) {
            fs::remove(scratch("temp.txt"));
            run = runInScratch("pwlfit");
            // Even without a job file, the tool prints this exact text to stdout before failing.
            EXPECT_EQ(run.output, "i'm here!");
        } else {
            run = runTool("pwlfit", c.job);
        }
        EXPECT_NE(run.status, 0) << c.job;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.job << ": " << run.errors;
        auto written = flags();
        EXPECT_EQ(std::find(written.begin(), written.end(), "-1"), written.end()) << c.job;
    }
}

}  // namespace
}  // namespace tarnova::pln
