// The term vector, the weights file, and the training arithmetic checked against
// plain loops written the obvious way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "common/patterns.h"
#include "common/random.h"
#include "funclink/network.h"
#include "funclink/terms.h"
#include "funclink/training.h"
#include "tests/support/scratch.h"

namespace tarnova::funclink {
namespace {

using testing::readText;
using testing::ScratchTest;
using testing::writeText;

TEST(FunclinkTermVector, ListsTheTermsOfTwoInputsInTheirFixedOrder) {
    // x0 = 2 and x1 = 3 make every product tell which inputs formed it.
    const std::vector<double> x = {2, 3};
    struct Case {
        int degree;
        std::vector<double> terms;
    } cases[] = {
        {1, {2, 3, 1}},
        {2, {2, 3, 2 * 2, 3 * 2, 3 * 3, 1}},
        {3, {2, 3, 2 * 2, 3 * 2, 3 * 3, 2 * 2 * 2, 3 * 2 * 2, 3 * 3 * 2, 3 * 3 * 3, 1}},
    };
    for (const auto& c : cases) {
        // termCount returns a checked result that is dereferenced here. For two inputs it gives 3,
        // 6 and 10 terms at degrees 1 to 3, matching the lists above: terms rise by degree, each
        // product puts higher-indexed inputs first (3·2 is x1·x0), and the constant 1 comes last.
        ASSERT_EQ(*termCount(2, c.degree), c.terms.size());
        std::vector<double> terms(c.terms.size());
        expandTerms<double>(x, c.degree, terms);
        EXPECT_EQ(terms, c.terms) << "degree " << c.degree;
    }
}

TEST(FunclinkTermVector, CountsTermsAsBinomialCoefficients) {
    // Each count is C(N + degree, degree): C(11, 1) = 11, C(12, 2) = 66, C(13, 3) = 286 and C(53,
    // 3) = 23426, while one input at degree 3 gives x, x², x³ and 1.
    EXPECT_EQ(*termCount(10, 1), 11u);
    EXPECT_EQ(*termCount(10, 2), 66u);
    EXPECT_EQ(*termCount(10, 3), 286u);
    EXPECT_EQ(*termCount(20, 3), 1771u);
    EXPECT_EQ(*termCount(50, 3), 23426u);
    EXPECT_EQ(*termCount(1, 3), 4u);
    // Two billion inputs at degree 3 would need about 1.3 · 10²⁷ terms, and that count is refused.
    EXPECT_FALSE(termCount(2000000000, 3).ok());
}

TEST(FunclinkTermVector, ProductsAreRoundedInTheirOwnPrecision) {
    const float x = 1.0f + 0x1p-20f;  // x*x*x needs more bits than a float holds
    std::vector<float> terms(4);
    expandTerms<float>(std::vector<float>{x}, 3, terms);
    // x·x is 1 + 2⁻¹⁹ + 2⁻⁴⁰, and the 2⁻⁴⁰ falls below float's 24-bit precision, so the stored
    // square is rounded and the cube is built from that rounded square.
    EXPECT_EQ(terms[1], x * x);
    EXPECT_EQ(terms[2], (x * x) * x);
    // The same cube computed in double keeps the low bits that float drops, so it differs from the
    // stored term.
    EXPECT_NE(static_cast<double>(terms[2]), double(x) * double(x) * double(x));
}

TEST(FunclinkNetworkSizes, RefuseWhatTheExpansionCannotDescribe) {
    struct Case {
        int inputs, outputs, degree;
        const char* expected;
    } cases[] = {
        {0, 1, 2, "0 as the number of inputs"},
        {1, 0, 2, "0 as the number of outputs"},
        {2, 1, 0, "0 as the degree"},
        {2, 1, 4, "4 as the degree"},
        {-3, 1, 2, "-3 as the number of inputs"},
    };
    // Inputs and outputs must be positive and the degree must lie between 1 and 3; the message
    // names the bad value and follows the context string passed in.
    for (const auto& c : cases) {
        auto status = checkNetworkSizes(c.inputs, c.outputs, c.degree, "The job file j");
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(c.expected), std::string::npos) << status.error();
    }
    EXPECT_TRUE(checkNetworkSizes(1, 1, 1, "j").ok());
    EXPECT_TRUE(checkNetworkSizes(50, 50, 3, "j").ok());
}

TEST(FunclinkTrainingMemory, RefusesAnAutocorrelationMatrixThatCannotBeHeld) {
    // The 23426 × 23426 matrix of doubles alone takes 548,777,476 · 8 = 4,390,219,808 bytes, about
    // 4187 MB, so a single output is already refused.
    auto refused = checkTrainingMemory(50, 1, 3, *termCount(50, 3));
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("23426 terms"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("4187 MB"), std::string::npos) << refused.error();
    // At 1771 terms the same matrix takes about 24 MB, which is accepted even with 50 outputs.
    EXPECT_TRUE(checkTrainingMemory(20, 50, 3, *termCount(20, 3)).ok());
}

class FunclinkWeightsFile : public ScratchTest {};

TEST_F(FunclinkWeightsFile, WritesFixedPointWeightsWithATabAfterEach) {
    // The arguments are the training file, 1 input, 2 outputs, degree 1 and 2 terms, so each
    // output row holds the weight of x0 followed by the weight of the constant.
    Network network = Network::ofSizes("/data/train.tra", 1, 2, 1, 2);
    network.weights = {0.5, -1.25, 1.0 / 3.0, -2.0 / 3.0};
    ASSERT_TRUE(writeWeightsFile(scratch("w.wts"), network).ok());
    // The training path, inputs, outputs and degree each take their own line; then each output
    // gets one line with 14 decimals per weight and a tab after every weight.
    EXPECT_EQ(readText(scratch("w.wts")),
              "/data/train.tra\n1\n2\n1\n"
              "0.50000000000000\t-1.25000000000000\t\n"
              "0.33333333333333\t-0.66666666666667\t\n");

    // Reading back yields the 14-decimal values as written, so 1/3 returns as 0.33333333333333,
    // and the term count is worked out from the header.
    auto back = readWeightsFile(scratch("w.wts"));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->trainingFile, "/data/train.tra");
    EXPECT_EQ(back->terms, 2u);
    EXPECT_EQ(back->weights,
              (std::vector<double>{0.5, -1.25, 0.33333333333333, -0.66666666666667}));
}

TEST_F(FunclinkWeightsFile, RefusesNonFiniteWeightsAndLeavesNoFile) {
    Network network = Network::ofSizes("t", 1, 1, 1, 2);
    network.weights = {1.0, std::nan("")};
    // A NaN weight makes the write fail, and no file is left at the path.
    EXPECT_FALSE(writeWeightsFile(scratch("w.wts"), network).ok());
    EXPECT_FALSE(std::filesystem::exists(scratch("w.wts")));
}

TEST_F(FunclinkWeightsFile, ReadingRefusesBrokenFilesWithAMessageNamingThem) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "is empty"},
        {"/t.tra 2 1", "ends before the degree (line 4)"},
        {"/t.tra 2 1 5 1 2 3", "5 as the degree"},
        {"/t.tra 0 1 1 1", "0 as the number of inputs"},
        {"/t.tra 2 x 1 1", "\"x\" as the number of outputs (line 3)"},
        {"/t.tra 2 1 2 1 2 3 4 5",
         "holds 5 weights, but its header (N = 2, M = 1, degree 2) calls for 6"},
        {"/t.tra 1 1 1 1 inf", "\"inf\" as weight 2"},
    };
    for (const auto& c : cases) {
        writeText(scratch("w.wts"), c.text);
        auto network = readWeightsFile(scratch("w.wts"));
        ASSERT_FALSE(network.ok()) << c.text;
        EXPECT_NE(network.error().find(scratch("w.wts").string()), std::string::npos);
        EXPECT_NE(network.error().find(c.expected), std::string::npos) << network.error();
    }
    auto missing = readWeightsFile(scratch("none.wts"));
    ASSERT_FALSE(missing.ok());
    // A file that cannot be opened gives its path followed by the system's text for a missing
    // file.
    EXPECT_EQ(missing.error(), scratch("none.wts").string() + ": No such file or directory");
}

// The arithmetic as it reads, one element at a time: the oracle for the row-wise,
// blocked and vectorised forms of the library, which must give the same bits.
Correlations plainCorrelations(const std::vector<std::vector<float>>& patterns, int N, int M,
                               int degree, size_t L) {
    // R[a·L + b] ends as the mean over patterns of X_a · X_b, and C[i·L + b] as the mean of target
    // i times X_b. X is the float expansion of a pattern's first N values and target i is value N
    // + i; the sums are kept in double and divided only once every pattern is added.
    Correlations result;
    result.terms = L;
    result.patterns = patterns.size();
    result.R.assign(L * L, 0.0);
    result.C.assign(M * L, 0.0);
    std::vector<float> X(L);
    for (const auto& pattern : patterns) {
        expandTerms<float>(std::span<const float>(pattern).first(N), degree, X);
        // Double addition is not associative, so the memcmp checks below hold the library to this
        // pattern-by-pattern order of summation.
        for (size_t a = 0; a < L; ++a)
            for (size_t b = 0; b < L; ++b) result.R[a * L + b] += double(X[a]) * double(X[b]);
        for (int i = 0; i < M; ++i)
            for (size_t b = 0; b < L; ++b)
                result.C[i * L + b] += double(pattern[N + i]) * double(X[b]);
    }
    for (double& r : result.R) r /= double(patterns.size());
    for (double& c : result.C) c /= double(patterns.size());
    return result;
}

// For each output row w this runs conjugate-gradient descent on w·R·wᵀ − 2·c·wᵀ: g is the gradient
// 2(wR − c), p is the search direction with the Fletcher–Reeves beta, and each step moves w to the
// minimum of the quadratic along p.
void plainSolve(const Correlations& correlations, Network& network) {
    const size_t L = correlations.terms;
    const double* R = correlations.R.data();
    // previousEnergy carries over from one output to the next, but p is zeroed for each output, so
    // the first beta of every row multiplies zero.
    double previousEnergy = 1.0;
    std::vector<double> g(L), p(L);
    for (int i = 0; i < network.outputs; ++i) {
        std::span<double> w = network.row(i);
        const double* c = correlations.C.data() + i * L;
        std::fill(p.begin(), p.end(), 0.0);
        // Each output gets at most (M + 1) · L + 1 steps, 61 for M = 2 and L = 20.
        for (size_t iteration = 0; iteration < (network.outputs + 1) * L + 1; ++iteration) {
            for (size_t k = 0; k < L; ++k) {
                double sum = 0.0;
                for (size_t j = 0; j < L; ++j) sum += w[j] * R[j * L + k];
                g[k] = 2.0 * sum - 2.0 * c[k];
            }
            double energy = 0.0;
            for (size_t k = 0; k < L; ++k) energy += g[k] * g[k];
            // An exactly zero gradient means w already solves wR = c.
            if (energy == 0.0) break;
            const double beta = energy / previousEnergy;
            previousEnergy = energy;
            for (size_t k = 0; k < L; ++k) p[k] = beta * p[k] - g[k];
            double B1 = 0.0, B2 = 0.0;
            for (size_t k = 0; k < L; ++k) B1 += p[k] * g[k];
            // The step α = B1 / B2 = −(p·g) / (2·pRp) sets g·p + 2α·pRp, the slope of the
            // quadratic along p, to zero.
            B1 = -0.5 * B1;
            for (size_t k = 0; k < L; ++k) {
                double Rp = 0.0;
                for (size_t j = 0; j < L; ++j) Rp += p[j] * R[j * L + k];
                B2 += p[k] * Rp;
            }
            // Written as !(B2 > 0) so that a NaN curvature stops the loop just as a zero or
            // negative one does.
            if (!(B2 > 0.0)) break;
            for (size_t k = 0; k < L; ++k) w[k] = w[k] + (B1 / B2) * p[k];
        }
    }
}

class FunclinkTraining : public ScratchTest {};

TEST_F(FunclinkTraining, MatchesThePlainLoopsBitForBit) {
    // Sizes chosen so that rows are not a multiple of the vector width and the last
    // block of patterns is partial.
    const int N = 3, M = 2, degree = 3;
    // C(6, 3) = 20 terms.
    const size_t L = *termCount(N, degree);
    UniformGenerator uniform(5, 77, 911);
    std::vector<std::vector<float>> patterns(37, std::vector<float>(N + M));
    std::string text;
    for (auto& pattern : patterns) {
        for (float& value : pattern) {
            value = static_cast<float>(uniform.next() * 4.0 - 2.0);
            text += std::to_string(value) + " ";
            // Each value is rounded through its six-decimal text, so the floats held here match
            // the text written to the file.
            value = std::stof(std::to_string(value));
        }
        text += "\n";
    }
    writeText(scratch("data.tra"), text);
    auto reader = PatternReader::open(scratch("data.tra"), N + M, Conversion::Single);
    ASSERT_TRUE(reader.ok());
    auto correlations = accumulateCorrelations(*reader, N, M, degree, L);
    ASSERT_TRUE(correlations.ok()) << correlations.error();
    const Correlations plain = plainCorrelations(patterns, N, M, degree, L);
    EXPECT_EQ(correlations->patterns, 37u);
    // memcmp compares bits, so even a difference in the last place fails.
    EXPECT_EQ(0, std::memcmp(correlations->R.data(), plain.R.data(), L * L * sizeof(double)));
    EXPECT_EQ(0, std::memcmp(correlations->C.data(), plain.C.data(), M * L * sizeof(double)));

    Network fast = Network::ofSizes("t", N, M, degree, L);
    UniformGenerator weights = trainingGenerator();
    drawInitialWeights(fast, weights);
    // slow is copied before either solve, so both start from the same drawn weights.
    Network slow = fast;
    solveNormalEquations(*correlations, fast);
    plainSolve(plain, slow);
    EXPECT_EQ(0, std::memcmp(fast.weights.data(), slow.weights.data(), M * L * sizeof(double)));
}

TEST(FunclinkInitialWeights, DrawTheConstantTermFirstForEachOutput) {
    // Two inputs, two outputs and degree 1, so each row holds the weights of x0, x1 and the
    // constant.
    Network network = Network::ofSizes("t", 2, 2, 1, 3);
    UniformGenerator uniform = trainingGenerator();
    drawInitialWeights(network, uniform);
    UniformGenerator again = trainingGenerator();
    std::vector<double> draws(6);
    for (double& draw : draws) draw = gaussian(again, 0.0, 0.5, kFullTwoPi);
    // For each output the first draw goes to the constant, which sits last in the row, and the
    // next two go to x0 and x1.
    EXPECT_EQ(network.weights,
              (std::vector<double>{draws[1], draws[2], draws[0], draws[4], draws[5], draws[3]}));
}

}  // namespace
}  // namespace tarnova::funclink
