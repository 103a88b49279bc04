/*
 * Builds an HWOMLP from a pattern file, a staging file and an output file in the scratch
 * directory, and checks its steps against the independent helpers in mlp_fixtures.h. Output weight
 * solving is compared with a Householder least-squares fit on the same basis, and initialisation
 * is checked for the spread of each hidden unit's net function. A full training run with grouped
 * accumulation and one pattern by pattern must give identical weights.
 */
#include "mlp/hwomlp.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mlp/training.h"
#include "tests/mlp/mlp_fixtures.h"

namespace tarnova::mlp {
namespace {

using namespace tarnova::mlp::testing;
using tarnova::testing::ScratchTest;
using tarnova::testing::writeText;

class HwomlpTest : public ScratchTest {
  protected:
    // Opens the three files and counts the patterns before returning; every test relies on
    // countPatterns having run before any weights are set or solved.
    HWOMLP open(const std::string& data, int N, int M, int Nh) {
        writeText(scratch("data.tra"), data);
        auto patterns = PatternReader::open(scratch("data.tra"), size_t(N + M), Conversion::Double);
        auto staging = StagingFile::create(scratch("staging.tmp"), size_t(N + M));
        auto weights = OutputFile::create(scratch("result.wts"));
        EXPECT_TRUE(patterns.ok() && staging.ok() && weights.ok());
        HWOMLP network(N, Nh, M, std::move(*patterns), std::move(*staging), std::move(*weights));
        EXPECT_TRUE(network.countPatterns().ok());
        return network;
    }
};

TEST_F(HwomlpTest, OutputWeightOptimisationIsLeastSquares) {
    const int N = 2, M = 2, Nh = 1;
    std::string data = makePatterns(N, M, 60);
    HWOMLP network = open(data, N, M, Nh);
    UniformGenerator uniform = trainingGenerator();
    ASSERT_TRUE(network.initialiseWeights(uniform, 0, 1, 0.5, 1).ok());
    ASSERT_TRUE(network.solveOutputWeights().ok());
    auto error = network.measureError();
    ASSERT_TRUE(error.ok());

    MlpWeights net = network.network("data.tra");
    Matrix patterns = parsePatterns(data, N + M);
    // The reference fit uses the hidden weights the network actually holds, so it is a
    // least-squares fit on the same basis; the weights must agree to 1e-6 and the mean error to
    // 1e-12.
    auto [expected, leastError] =
        fitOutputs(basisRows(patterns, N, net.hidden, Nh), patterns, N, M);
    for (int j = 0; j < M; ++j)
        for (int c = 0; c < N + 1 + Nh; ++c)
            EXPECT_NEAR(net.outWeight(j, c), expected[j][c], 1e-6) << j << " " << c;
    EXPECT_NEAR(*error, leastError, 1e-12);
}

TEST_F(HwomlpTest, InitialisationGivesEveryHiddenNetUnitSpread) {
    const int N = 3, M = 1, Nh = 4;
    std::string data = makePatterns(N, M, 200);
    HWOMLP network = open(data, N, M, Nh);
    UniformGenerator uniform = trainingGenerator();
    ASSERT_TRUE(network.initialiseWeights(uniform, 0, 1, 0.5, 1).ok());
    MlpWeights net = network.network("data.tra");
    Matrix patterns = parsePatterns(data, N + M);
    for (int k = 0; k < Nh; ++k) {
        double sum = 0, squares = 0;
        for (const auto& p : patterns) {
            // Index N of a hidden row is its threshold, as in the layout basisRows reads: N input
            // weights, then the threshold.
            double value = net.hiddenWeight(k, N);
            for (int i = 0; i < N; ++i) value += net.hiddenWeight(k, i) * p[i];
            sum += value;
            squares += value * value;
        }
        double mean = sum / double(patterns.size());
        // The population variance of each net function over the patterns must be 1, and its mean
        // must lie in [0, 0.5).
        EXPECT_NEAR(squares / double(patterns.size()) - mean * mean, 1.0, 1e-9) << k;
        EXPECT_GE(mean, -1e-9);
        EXPECT_LT(mean, 0.5);
    }
}

// Training with the accumulations grouped (the default) and pattern by pattern
// must give the same network bit for bit; 45 patterns leave a partial group at
// the end of every pass.
TEST_F(HwomlpTest, GroupedAccumulationsTrainTheSameNetwork) {
    const int N = 3, M = 2, Nh = 4;
    const std::string data = makePatterns(N, M, 45);
    // Both runs start from the same data, the same seeded generator and observers that only return
    // success, so any difference comes from the grouping alone.
    auto train = [&](bool grouped) {
        HWOMLP network = open(data, N, M, Nh);
        network.setPatternGrouping(grouped);
        TrainingObserver observer;
        observer.afterInitialisation = [](double) { return success(); };
        observer.afterFirstOwo = [](double) { return success(); };
        observer.afterIteration = [](const IterationResult&) { return success(); };
        UniformGenerator uniform = trainingGenerator();
        EXPECT_TRUE(trainOwoHwo(network, uniform, 5, observer).ok());
        MlpWeights weights = network.network("data.tra");
        // The staging file is removed so that the second run can create it again under the same
        // name.
        EXPECT_TRUE(network.removeStagingFile().ok());
        // The hidden weights are appended to the out weights so that a single memcmp covers the
        // whole network.
        weights.out.insert(weights.out.end(), weights.hidden.begin(), weights.hidden.end());
        return weights.out;
    };
    const std::vector<double> grouped = train(true), single = train(false);
    ASSERT_EQ(grouped.size(), single.size());
    EXPECT_EQ(0, std::memcmp(grouped.data(), single.data(), grouped.size() * sizeof(double)));
}

}  // namespace
}  // namespace tarnova::mlp
