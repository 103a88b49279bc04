/*
 * Tests the PLN stages by writing patterns as text and reading them back through PatternReader.
 * runGlobalMapping must produce the normalisation statistics, the least-squares global map G, the
 * error, the distance weights and a residual file, checked here against independent sums and
 * elimination. Further tests cover distanceWeights directly, SOM clustering with one fixed winner,
 * empty-cluster removal order, and a weights file whose header claims a huge network.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "common/random.h"
#include "pln/globalmap.h"
#include "pln/som.h"
#include "pln/toolsupport.h"
#include "pln/weightsfile.h"
#include "tests/pln/pln_fixtures.h"
#include "tests/support/scratch.h"

namespace tarnova::pln {
namespace {

using tarnova::testing::readText;
using tarnova::testing::ScratchTest;
using tarnova::testing::writeText;
using testing::eliminate;
using testing::occurrences;

// Patterns of 3 inputs and 2 outputs, as written to the file (six decimals), so
// that the expected values use exactly the numbers the tool reads.
std::vector<std::vector<double>> makePatterns(size_t count) {
    // Fixed seeds, so makePatterns(1) returns exactly the first pattern of any longer call.
    UniformGenerator uniform(17, 23, 31);
    std::vector<std::vector<double>> patterns;
    char text[64];
    // Rounding through "%.6f" and strtod makes each expected value equal the number the tool
    // parses back from the file.
    auto rounded = [&](double value) {
        std::snprintf(text, sizeof text, "%.6f", value);
        return std::strtod(text, nullptr);
    };
    for (size_t p = 0; p < count; ++p) {
        double x0 = rounded(uniform.next() * 2 - 1), x1 = rounded(uniform.next() * 4 + 3),
               x2 = rounded(uniform.next() - 0.5);
        // x1 lies in [3, 7), so t0 bends only through the 0.8(x1 − 5)² term; t1 is linear in x0
        // plus a noise of at most 0.1.
        double t0 = rounded(1.5 * x0 - 2 * x1 + 0.5 * x2 + 0.3 + 0.8 * (x1 - 5) * (x1 - 5));
        double t1 = rounded(-x0 + 0.2 + 0.1 * uniform.next());
        patterns.push_back({x0, x1, x2, t0, t1});
    }
    return patterns;
}

std::string asText(const std::vector<std::vector<double>>& patterns) {
    std::string text;
    char number[64];
    for (const auto& pattern : patterns) {
        for (double value : pattern) {
            // Every value is followed by a space, including the last in a line, and each pattern
            // ends with a newline.
            std::snprintf(number, sizeof number, "%.6f ", value);
            text += number;
        }
        text += "\n";
    }
    return text;
}

class PlnGlobalMappingTest : public ScratchTest {
  protected:
    // Writes the text, reads it back as patterns of N + M numbers, and runs the global stage with
    // a residual file in the given format; the stage's console output is kept in console_.
    Expected<GlobalStage> run(const std::string& text, int N, int M,
                              ResidualFormat format = ResidualFormat::Raw) {
        writeText(scratch("data.tra"), text);
        auto patterns =
            PatternReader::open(scratch("data.tra"), size_t(N + M), Conversion::TokenThenConvert);
        auto residual = ResidualFile::create(scratch("PlnRemovedGlobal.tmp"), N, M, format);
        EXPECT_TRUE(patterns.ok() && residual.ok());
        ToolVariant variant = kPwlfit;
        variant.residualFormat = format;
        ::testing::internal::CaptureStdout();
        auto stage = runGlobalMapping(*patterns, N, M, *residual, variant);
        console_ = ::testing::internal::GetCapturedStdout();
        return stage;
    }
    std::string console_;
};

TEST_F(PlnGlobalMappingTest, GlobalMapIsTheLeastSquaresFitAndTheResidualFileHoldsItsResiduals) {
    const auto patterns = makePatterns(400);
    auto stage = run(asText(patterns), 3, 2);
    ASSERT_TRUE(stage.ok()) << stage.error();
    // Nv is the number of patterns read.
    ASSERT_EQ(stage->Nv, 400u);

    // Statistics, computed in two passes.
    for (size_t i = 0; i < 3; ++i) {
        double mean = 0, variance = 0;
        // Population statistics: both the mean and the variance divide by 400, not by 399.
        for (const auto& p : patterns) mean += p[i] / 400.0;
        for (const auto& p : patterns) variance += (p[i] - mean) * (p[i] - mean) / 400.0;
        EXPECT_NEAR(stage->mu[i], mean, 1e-12);
        EXPECT_NEAR(stage->sigma[i], std::sqrt(variance), 1e-9);
    }
    // Normal equations solved by elimination.
    std::vector<double> XtX(16, 0.0), Xt0(4, 0.0), Xt1(4, 0.0);
    for (const auto& p : patterns) {
        const double x[4] = {p[0], p[1], p[2], 1.0};
        for (size_t i = 0; i < 4; ++i) {
            for (size_t j = 0; j < 4; ++j) XtX[i * 4 + j] += x[i] * x[j];
            Xt0[i] += x[i] * p[3];
            Xt1[i] += x[i] * p[4];
        }
    }
    auto G0 = eliminate(XtX, Xt0), G1 = eliminate(XtX, Xt1);
    for (size_t i = 0; i < 4; ++i) {
        // G holds one row of N + 1 = 4 coefficients per output, so output m starts at m·4.
        EXPECT_NEAR(stage->G[i], G0[i], 1e-7) << i;
        EXPECT_NEAR(stage->G[4 + i], G1[i], 1e-7) << i;
    }

    double E = 0;
    // A raw record holds 5 doubles per pattern: the 3 normalised inputs, then the 2 residuals,
    // computed from the unnormalised inputs through G.
    std::ifstream residual(scratch("PlnRemovedGlobal.tmp"), std::ios::binary);
    for (const auto& p : patterns) {
        double stored[5];
        residual.read(reinterpret_cast<char*>(stored), sizeof stored);
        ASSERT_TRUE(residual.good());
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(stored[i], (p[i] - stage->mu[i]) / stage->sigma[i], 1e-12);
        for (size_t m = 0; m < 2; ++m) {
            const double* g = stage->G.data() + m * 4;
            double r = p[3 + m] - (g[0] * p[0] + g[1] * p[1] + g[2] * p[2] + g[3]);
            EXPECT_NEAR(stored[3 + m], r, 1e-12);
            E += r * r;
        }
    }
    // peek sets eof only when not a single byte follows the 400th record.
    residual.peek();
    EXPECT_TRUE(residual.eof()) << "nothing after the last pattern";
    // Error is the squared residuals of both outputs summed, then divided by the pattern count
    // only.
    EXPECT_NEAR(stage->error, E / 400.0, 1e-12);
    char line[128];
    std::snprintf(line, sizeof line, "After Gloabal mapping the Total Error is: %f", stage->error);
    // The console must hold exactly this line, with no newline after it.
    EXPECT_EQ(console_, line);

    // The curvature sits in input 1 (the squared term), so it weighs most.
    EXPECT_NEAR(stage->w[0] + stage->w[1] + stage->w[2], 3.0, 1e-12);
    EXPECT_GT(stage->w[1], stage->w[0]);
    EXPECT_GT(stage->w[1], stage->w[2]);
}

TEST_F(PlnGlobalMappingTest, TextResidualFileHoldsSixDecimalsPerValue) {
    auto stage = run(asText(makePatterns(5)), 3, 2, ResidualFormat::Text);
    ASSERT_TRUE(stage.ok()) << stage.error();
    std::string text = readText(scratch("PlnRemovedGlobal.tmp"));
    // One line per pattern, so 5 patterns give 5 newlines.
    EXPECT_EQ(occurrences(text, "\n"), 5u);
    char first[64];
    // Each value is preceded by a space, so the file must begin with " " followed by the first
    // normalised input in six decimals.
    std::snprintf(first, sizeof first, " %lf",
                  (makePatterns(1)[0][0] - stage->mu[0]) / stage->sigma[0]);
    // rfind(first, 0) == 0 holds only when the text starts with `first`.
    EXPECT_EQ(text.rfind(first, 0), 0u) << text.substr(0, 40);
}

TEST_F(PlnGlobalMappingTest, RefusesDataThatCannotBeNormalised) {
    // With M = 1: the empty text and "1 2" have no complete pattern; in the third case the second
    // column is constant at 4 and is named Input 1; in the fourth, N = 1 and the input stays 0.1.
    struct Case {
        const char* text;
        int N;
        const char* message;
    } cases[] = {
        {"", 1, "holds no complete pattern of 2 numbers"},
        {"1 2", 2, "holds no complete pattern of 3 numbers"},
        {"1 4 0\n2 4 1\n3 4 2\n", 2, "Input 1 of the pattern file"},
        {"0.1 0\n0.1 1\n0.1 2\n", 1, "constant input cannot be normalised"},
    };
    for (const auto& c : cases) {
        auto stage = run(c.text, c.N, 1);
        ASSERT_FALSE(stage.ok()) << c.text;
        EXPECT_NE(stage.error().find(c.message), std::string::npos) << stage.error();
    }
}

TEST(PlnDistanceWeights, SumToNAndAreEqualWhenNothingBends) {
    // Q rows: M = 2, N = 3, bias last (not used).
    std::vector<double> Q = {1.0, -2.0, 0.0, 99.0, 1.0, 0.0, 0.0, -99.0};
    auto w = distanceWeights(Q, 3, 2);
    EXPECT_DOUBLE_EQ(w[0], 2.0 * 3.0 / 4.0);
    EXPECT_DOUBLE_EQ(w[1], 2.0 * 3.0 / 4.0);
    EXPECT_DOUBLE_EQ(w[2], 0.0);
    // With no slope at all the weights come out equal, 1 each, and still sum to N.
    std::vector<double> flat = {0.0, 0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 5.0};
    EXPECT_EQ(distanceWeights(flat, 3, 2), std::vector<double>(3, 1.0));
}

class PlnClusteringTest : public ScratchTest {};

TEST_F(PlnClusteringTest, SomMovesOnlyTheWinnerAndItsIndexNeighbours) {
    const int N = 2, K = 5;
    const Clusters start = startingCenters(N, K);
    auto residual = ResidualFile::create(scratch("residual.tmp"), N, 1, ResidualFormat::Raw);
    ASSERT_TRUE(residual.ok());
    // Every pattern lies on center 0, which therefore always wins.
    const double target = 0.25;
    // Every pattern sits exactly on center 0, so its distance to that center is zero.
    for (int p = 0; p < 10; ++p) residual->append(start.center(0), &target);
    ::testing::internal::CaptureStdout();
    auto clusters = somClustering(*residual, 10, N, K, {1.0, 1.0}, consoleClusteringNotes(nullptr));
    std::string console = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(clusters.ok()) << clusters.error();

    // All 10 patterns are counted in cluster 0.
    EXPECT_EQ(clusters->members, (std::vector<size_t>{10, 0, 0, 0, 0}));
    for (int i = 0; i < N; ++i) {
        // The winner stays bit-identical because each pattern already sits on it; center 1 moves
        // as its index neighbour; centers 2 to 4 stay put.
        EXPECT_EQ(clusters->center(0)[i], start.center(0)[i]);
        EXPECT_NE(clusters->center(1)[i], start.center(1)[i]);
        for (int k = 2; k < K; ++k) EXPECT_EQ(clusters->center(k)[i], start.center(k)[i]) << k;
    }
    // Each of the 20 reports is zero, because every pattern sits on its winner.
    EXPECT_EQ(occurrences(console, "\ntotalnerror of the SOM:0.000000"), 20u);
}

TEST(PlnEmptyClusterRemoval, RefillsHolesFromTheEndAndExaminesTheSlotAgain) {
    Clusters clusters;
    clusters.N = 1;
    clusters.count = 3;
    // Clusters 0 and 2 are empty. Slot 0 is refilled with the last cluster (30, also empty) and
    // checked again, then refilled with 20, which has 5 members, leaving count 1. Hence "Cluster
    // 0" is reported twice.
    clusters.centers = {10.0, 20.0, 30.0};
    clusters.members = {0, 5, 0};
    std::FILE* log = std::tmpfile();
    ::testing::internal::CaptureStdout();
    removeEmptyClusters(clusters, consoleClusteringNotes(log));
    std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(clusters.count, 1);
    EXPECT_EQ(clusters.center(0)[0], 20.0);
    EXPECT_EQ(clusters.members[0], 5u);
    // The console says "Members" and the log says "members"; both texts are checked word for word.
    EXPECT_EQ(console,
              "Cluster 0 has No Members and deleted.\nCluster 0 has No Members and deleted.\n");
    std::rewind(log);
    char text[200] = {};
    size_t length = std::fread(text, 1, sizeof text - 1, log);
    std::fclose(log);
    EXPECT_EQ(std::string(text, length),
              "Cluster 0 has No members and deleted.\nCluster 0 has No members and deleted.\n");
}

// A header may claim any size up to a billion of each; the reader answers with
// the count such a network needs, whole, before it allocates anything.
TEST_F(ScratchTest, WeightsFileClaimingAHugeNetworkIsRefusedWithTheCountItNeeds) {
    // Three sizes of 30,000,000 followed by only the two numbers 0.5 and 0.25.
    writeText(scratch("huge.wts"), "train.tra 30000000 30000000 30000000 0.5 0.25\n");
    auto network = readWeightsFile(scratch("huge.wts"));
    ASSERT_FALSE(network.ok());
    EXPECT_NE(network.error().find("holds 2 numbers after its header"), std::string::npos)
        << network.error();
    EXPECT_NE(network.error().find("needs 2700000270"), std::string::npos) << network.error();
}

}  // namespace
}  // namespace tarnova::pln
