/*
 * Runs the netshrink program on a generated pattern file and a network whose header names that
 * file. It then checks the predicted-error table in result.txt against independent least-squares
 * refits of the output layer. Row h of the table gives E_h, the error using only the first h
 * selected hidden units, followed by those units counted from 1. The tests also check the plot
 * series, Energy_New.out, the pruned network resultprune.wts, the flag file and the refusal
 * messages. The last test calls printPredictedErrorTable directly and captures its text in memory
 * to check row wrapping.
 */
#include <gtest/gtest.h>

#include "mlp/pruning.h"
#include "tests/mlp/mlp_fixtures.h"

namespace tarnova::mlp {
namespace {

using namespace tarnova::mlp::testing;
namespace fs = std::filesystem;
using tarnova::testing::ProgramRun;
using tarnova::testing::readText;
using tarnova::testing::ScratchTest;
using tarnova::testing::writeText;

// Network size shared by the fixture and all tests: 3 inputs, 2 outputs and 4 hidden units.
constexpr int N = 3, M = 2, Nh = 4;

class NetshrinkTest : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // 150 patterns; the network's header names "data.tra", so later name checks pass.
        data_ = makePatterns(N, M, 150);
        writeText(scratch("data.tra"), data_);
        writeWeights(scratch("net.wts"), makeNetwork(N, M, Nh, "data.tra"));
    }
    ProgramRun shrink(int keep, const std::string& weights = "net.wts") {
        writeText(scratch("temp.txt"), scratch("data.tra").string() + " " +
                                           scratch(weights).string() + " " + std::to_string(keep) +
                                           "\n");
        return runInScratch("netshrink");
    }
    // E_h and the hidden units (counted from 1) of the rows of the table.
    void readTable(std::vector<double>& errors, std::vector<std::vector<int>>& units) {
        std::string report = readText(scratch("result.txt"));
        // The last "Order." heading starts the table. It is followed by a header line, a line of
        // dashes, and then Nh + 1 rows numbered 0 to Nh.
        std::istringstream lines(report.substr(report.rfind("Order.")));
        std::string line;
        std::getline(lines, line);
        std::getline(lines, line);  // dashes
        for (int h = 0; h <= Nh; ++h) {
            std::getline(lines, line);
            std::istringstream row(line);
            int number;
            double error;
            // Each row holds its number, E_h and then the selected units; the while loop reads
            // units until the row ends.
            row >> number >> error;
            EXPECT_EQ(number, h);
            errors.push_back(error);
            std::vector<int> order;
            int unit;
            while (row >> unit) order.push_back(unit);
            units.push_back(order);
        }
    }
    // The least-squares error of the outputs on x, 1 and the hidden `units`
    // (counted from 1) of the weights file as single precision reads it.
    double refitError(const std::vector<int>& units) {
        MlpWeights net = readWeights(scratch("net.wts"));
        std::vector<double> hidden;
        for (int unit : units)
            for (int c = 0; c <= N; ++c)
                hidden.push_back(double(float(net.hiddenWeight(unit - 1, c))));
        Matrix patterns = parsePatterns(data_, N + M);
        for (auto& p : patterns)
            for (double& v : p) v = double(float(v));
        return fitOutputs(basisRows(patterns, N, hidden, int(units.size())), patterns, N, M).second;
    }
    std::string data_;
};

TEST_F(NetshrinkTest, PredictedErrorsAreTheErrorsOfRefittingTheOutputLayer) {
    // -1 keeps all units, so row Nh lists the full selection order.
    ProgramRun run = shrink(-1);
    ASSERT_EQ(run.status, 0) << run.output << run.errors;
    std::vector<double> errors;
    std::vector<std::vector<int>> units;
    readTable(errors, units);
    ASSERT_EQ(units[Nh].size(), size_t(Nh));
    // The selections are nested: row h must list the first h units of the full order, and its E_h
    // must equal a refit on exactly those units.
    for (int h : {1, 3}) {
        std::vector<int> first(units[Nh].begin(), units[Nh].begin() + h);
        EXPECT_EQ(units[h], first);
        EXPECT_NEAR(errors[h], refitError(first), 2e-6) << h;
    }
    // Each selected unit removes the most error of those left.
    std::vector<int> rest = {1, 2, 3, 4};
    // Removes the unit chosen first, leaving the three it competed with.
    std::erase(rest, units[Nh][0]);
    // A greedy first step means that no single other unit gives a smaller error than E_1.
    for (int other : rest) EXPECT_LE(errors[1], refitError({other}) + 2e-6);

    // The plot file holds the same Nh + 1 errors as the table, compared exactly.
    EXPECT_EQ(readSeries(readText(scratch("resultfordisplay.txt"))), errors);
    // Unlike mlptrain, the end value here has no trailing space.
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
    EXPECT_TRUE(fs::exists(scratch("MSE_PR_Error.out")));
    EXPECT_EQ(fs::file_size(scratch("MSE_PR_Error.out")), 0u);

    // Energy_New.out: basis function numbers N + 1 + k of the placed units, in order.
    std::istringstream energies(readText(scratch("Energy_New.out")));
    for (int h = 0; h < Nh; ++h) {
        int basisFunction;
        double energy;
        energies >> basisFunction >> energy;
        // Units are counted from 1, so unit k is basis function N + k; with N = 3, unit 2 is basis
        // function 5.
        EXPECT_EQ(basisFunction, N + units[Nh][h]);
        // Each energy is the error removed by adding that unit, E_h minus E_(h+1).
        EXPECT_NEAR(energy, errors[h] - errors[h + 1], 2e-6);
    }

    // All units kept: the network's error is E_Nh.
    MlpWeights pruned = readWeights(scratch("resultprune.wts"));
    EXPECT_EQ(pruned.header.Nh, Nh);
    // The pruned network's actual error must match the predicted E_Nh within 1e-5.
    EXPECT_NEAR(networkError(pruned, parsePatterns(data_, N + M)), errors[Nh], 1e-5);
    std::string console = "\n New NN (4 hidden units) -------->\t";
    EXPECT_NE(run.output.find(console), std::string::npos) << run.output;
}

TEST_F(NetshrinkTest, NoHiddenUnitsGivesTheLinearLeastSquaresFit) {
    ASSERT_EQ(shrink(0).status, 0);
    std::vector<double> errors;
    std::vector<std::vector<int>> units;
    readTable(errors, units);
    MlpWeights pruned = readWeights(scratch("resultprune.wts"));
    EXPECT_EQ(pruned.header.Nh, 0);
    // With no hidden units the file has 5 header lines and N + 1 output lines only.
    EXPECT_EQ(countLines(readText(scratch("resultprune.wts"))), 5 + N + 1);
    Matrix patterns = parsePatterns(data_, N + M);
    auto [linear, linearError] = fitOutputs(basisRows(patterns, N, {}, 0), patterns, N, M);
    for (int j = 0; j < M; ++j)
        for (int c = 0; c <= N; ++c) EXPECT_NEAR(pruned.outWeight(j, c), linear[j][c], 2e-6);
    EXPECT_NEAR(errors[0], linearError, 2e-6);
    // The predicted E_0 must equal both the linear fit and the pruned network's actual error.
    EXPECT_NEAR(networkError(pruned, patterns), errors[0], 1e-5);
}

TEST_F(NetshrinkTest, PrunedNetworkKeepsTheSelectedUnitsInOrder) {
    ASSERT_EQ(shrink(2).status, 0);
    std::vector<double> errors;
    std::vector<std::vector<int>> units;
    readTable(errors, units);
    MlpWeights original = readWeights(scratch("net.wts"));
    MlpWeights pruned = readWeights(scratch("resultprune.wts"));
    ASSERT_EQ(pruned.header.Nh, 2);
    // The pruned file keeps the training name from the original network.
    EXPECT_EQ(pruned.header.trainingName, "data.tra");
    for (int h = 0; h < 2; ++h)
        for (int c = 0; c <= N; ++c)
            EXPECT_NEAR(pruned.hiddenWeight(h, c), original.hiddenWeight(units[2][h] - 1, c), 1e-6);
    EXPECT_NEAR(networkError(pruned, parsePatterns(data_, N + M)), errors[2], 1e-5);
}

TEST_F(NetshrinkTest, WeightsOfAnotherPatternFileAreRefused) {
    // The header of this network names "b.tra", which does not match "data.tra".
    writeWeights(scratch("other.wts"), makeNetwork(N, M, Nh, "b.tra"));
    ProgramRun refused = shrink(1, "other.wts");
    EXPECT_EQ(refused.status, 1);
    // A name mismatch gives flag "-10" and status 1, and no report or error file is written.
    EXPECT_EQ(readText(scratch("flag.txt")), "-10");
    EXPECT_FALSE(fs::exists(scratch("MSE_PR_Error.out")));
    EXPECT_FALSE(fs::exists(scratch("result.txt")));

    // The same name in another folder is the same pattern file.
    fs::create_directory(scratch("elsewhere"));
    fs::copy_file(scratch("data.tra"), scratch("elsewhere/data.tra"));
    writeText(scratch("temp.txt"),
              scratch("elsewhere/data.tra").string() + " " + scratch("net.wts").string() + " 1");
    EXPECT_EQ(runInScratch("netshrink").status, 0);
    EXPECT_EQ(readText(scratch("flag.txt")), "-1");
}

TEST_F(NetshrinkTest, MoreUnitsThanTheNetworkHasKeepsTheTableOnly) {
    // Asking for Nh + 1 units writes the table and plot, then stops with status 1, leaving no
    // pruned weights and no flag.
    ProgramRun run = shrink(Nh + 1);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(
                  "\n\n\n\n\t!!! THE NUMBER OF HIDDEN UNITS TO USE IS BIGGER THAN 'Nh' !!!\n\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(scratch("result.txt")));
    EXPECT_TRUE(fs::exists(scratch("resultfordisplay.txt")));
    EXPECT_FALSE(fs::exists(scratch("resultprune.wts")));
    EXPECT_FALSE(fs::exists(scratch("flag.txt")));
}

TEST_F(NetshrinkTest, RefusesWhatWouldNotLineUp) {
    struct Case {
        const char* name;
        std::string data;
        int keep;
        const char* says;
    } cases[] = {
        {"zero first input", "0 1 2 3 4\n0 2 1 5 1\n0 3 3 1 2\n0 1 1 1 1\n0 5 2 2 2\n", 1,
         "input 1 (column 1) is zero in every pattern"},
        {"zero second input", "1 0 2 3 4\n2 0 1 5 1\n3 0 3 1 2\n1 0 1 1 1\n5 0 2 2 2\n", 1,
         "input 2 (column 2) is zero in every pattern"},
        {"constant input", "7 1 2 3 4\n7 2 1 5 1\n7 3 3 1 2\n7 1 1 1 1\n7 5 2 2 2\n", 1,
         "the constant 1"},
        {"no patterns", "1 2 3\n", 1, "no complete pattern"},
        {"w below -1", data_, -2, "it must be -1 (all) or at least 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(scratch("flag.txt"));
        fs::remove(scratch("resultprune.wts"));
        // Every case rewrites data.tra, including the keep = -2 case, which restores the good
        // data_.
        writeText(scratch("data.tra"), c.data);
        ProgramRun run = shrink(c.keep);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(scratch("flag.txt")));
        EXPECT_FALSE(fs::exists(scratch("resultprune.wts")));
    }
}

TEST_F(NetshrinkTest, FailuresCarryTheSystemErrorText) {
    writeText(scratch("temp.txt"),
              scratch("data.tra").string() + " " + scratch("none.wts").string() + " 1");
    ProgramRun noWeights = runInScratch("netshrink");
    EXPECT_EQ(noWeights.status, 1);
    // Each message ends with the system's error text after a colon.
    EXPECT_EQ(noWeights.errors, "Error reading Structure File!!: No such file or directory\n");

    writeText(scratch("temp.txt"), "/no/folder/data.tra " + scratch("net.wts").string() + " 1");
    ProgramRun noData = runInScratch("netshrink");
    EXPECT_EQ(noData.status, 1);
    EXPECT_EQ(noData.errors, "Error reading Data Training input file: No such file or directory\n");

    // This header announces N = 3, M = 2 and Nh = 4 but gives only three weights.
    writeText(scratch("short.wts"), "data.tra 3 2 4 ALG 1 2 3");
    writeText(scratch("temp.txt"),
              scratch("data.tra").string() + " " + scratch("short.wts").string() + " 1");
    ProgramRun shortWeights = runInScratch("netshrink");
    EXPECT_EQ(shortWeights.status, 1);
    EXPECT_NE(shortWeights.errors.find("ends before all its weights"), std::string::npos);

    fs::remove(scratch("temp.txt"));
    ProgramRun noJob = runInScratch("netshrink");
    EXPECT_EQ(noJob.errors, "Error reading Information File!!: No such file or directory\n");
    EXPECT_FALSE(fs::exists(scratch("flag.txt")));
}

std::string tableText(int numbersPerRow, const BasisOrdering& ordering,
                      const std::vector<double>& errors) {
    char* buffer = nullptr;
    size_t size = 0;
    // POSIX open_memstream collects everything printed into a heap buffer. The buffer and size are
    // only final after fclose, and the buffer must then be freed.
    std::FILE* out = open_memstream(&buffer, &size);
    printPredictedErrorTable(out, "T\n", numbersPerRow, errors, ordering);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(NetshrinkTable, WrapsRowsWhenMoreNumbersFollow) {
    BasisOrdering ordering;
    ordering.N = 1;
    ordering.M = 1;
    ordering.Nh = 10;
    ordering.order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};  // hidden units 1 ... 10
    std::vector<double> errors(11, 0.5);
    // At 8 numbers per row, row 9's ninth unit wraps onto a continuation line starting with four
    // tabs.
    std::string console = tableText(8, ordering, errors);
    EXPECT_NE(console.find("\t 8\t0.500000\t1   2   3   4   5   6   7   8   \n\t 9"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("\t 9\t0.500000\t1   2   3   4   5   6   7   8   \n\t\t\t\t9   \n"),
              std::string::npos)
        << console;
    std::string report = tableText(10, ordering, errors);
    // At 10 numbers per row, all ten units of row 10 fit on one line.
    EXPECT_NE(report.find("\t10\t0.500000\t1   2   3   4   5   6   7   8   9   10   \n"),
              std::string::npos)
        << report;
    // The title passed in is followed by a rule of 74 dashes.
    EXPECT_EQ(report.substr(0, 2 + 75), "T\n" + std::string(74, '-') + "\n");
}

}  // namespace
}  // namespace tarnova::mlp
