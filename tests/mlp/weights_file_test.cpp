/*
 * Tests the text format of MLP weight files through printMlpWeights and parseMlpWeights. It checks
 * the exact digits written, reading them back under both conversions, the file without a hidden
 * block, and malformed files. It also tests solveConjugateGradient on a solvable system and on a
 * matrix with no curvature.
 */
#include "mlp/weights_file.h"

#include <gtest/gtest.h>

#include "mlp/conjugate_gradient.h"
#include "tests/mlp/mlp_fixtures.h"

namespace tarnova::mlp {
namespace {

using tarnova::testing::readText;
using tarnova::testing::ScratchTest;

class WeightsFileTest : public ScratchTest {
  protected:
    // Writes through OutputFile into the scratch folder and returns the file's text, failing the
    // test if opening or closing fails.
    std::string written(const MlpWeights& weights) {
        auto out = OutputFile::create(scratch("net.wts"));
        EXPECT_TRUE(out.ok());
        printMlpWeights(*out, weights);
        EXPECT_TRUE(out->close().ok());
        return readText(scratch("net.wts"));
    }
};

// N = 2, M = 2, Nh = 1: out is M rows in basis order (x0, x1, 1, O0).
MlpWeights smallNetwork() {
    MlpWeights w;
    w.header = {"train.tra", 2, 2, 1, kAlgorithmLine};
    // Weights are stored per output, four for output 0 and then four for output 1, but the file
    // prints one line per basis function with M columns.
    w.out = {0.5, -1.25, 123.4567891, 1e-9, /* output 1: */ -1e-9, 2.0, 3.0, 4.0};
    w.hidden = {0.25, -0.75, 0.125};
    return w;
}

TEST_F(WeightsFileTest, WritesEveryValueWithTheTrailingDigitsAndTab) {
    // Each value is printed with six decimals, then the digits "20", then a tab. For example, 0.5
    // becomes "0.50000020" and -1e-9 becomes "-0.00000020".
    EXPECT_EQ(written(smallNetwork()),
              "train.tra\n2\n2\n1\nThe_Trianing_Algorithm_is_OWO_HWO\n"
              "0.50000020\t-0.00000020\t\n"
              "-1.25000020\t2.00000020\t\n"
              "123.45678920\t3.00000020\t\n"
              "0.00000020\t4.00000020\t\n"
              "0.25000020\t-0.75000020\t0.12500020\t\n");
}

TEST_F(WeightsFileTest, ReadsBackTheWrittenDigitsWithEitherConversion) {
    std::string text = written(smallNetwork());
    for (auto conversion : {WeightConversion::TokenThenConvert, WeightConversion::Single}) {
        auto read = parseMlpWeights(text, "net.wts", conversion);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read->header.trainingName, "train.tra");
        EXPECT_EQ(read->header.algorithm, kAlgorithmLine);
        auto as = [&](double v) {
            // Single conversion rounds each read value to float, so the expected values are
            // rounded the same way.
            return conversion == WeightConversion::Single ? double(float(v)) : v;
        };
        EXPECT_EQ(read->outWeight(0, 0), as(0.5000002));
        EXPECT_EQ(read->outWeight(0, 2), as(123.4567892));
        // 1e-9 prints as "0.00000020", which reads back as 2e-7.
        EXPECT_EQ(read->outWeight(0, 3), as(2e-7));  // rounds to zero, does not read as zero
        EXPECT_EQ(read->outWeight(1, 0), as(-2e-7));
        EXPECT_EQ(read->outWeight(1, 3), as(4.0000002));
        EXPECT_EQ(read->hiddenWeight(0, 2), as(0.1250002));
    }
}

TEST_F(WeightsFileTest, LinearNetworkHasOnlyTheOutputBlock) {
    MlpWeights w;
    w.header = {"lin.tra", 3, 1, 0, kAlgorithmLine};
    w.out = {1, 2, 3, 4};
    std::string text = written(w);
    EXPECT_EQ(tarnova::mlp::testing::countLines(text), 5 + 3 + 1);
    // Words after the last announced weight are ignored.
    auto read = parseMlpWeights(text + "trailing words 1 2 3", "lin.wts",
                                WeightConversion::TokenThenConvert);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_TRUE(read->hidden.empty());
    EXPECT_EQ(read->outWeight(0, 3), 4.0000002);
}

TEST(WeightsFileReading, RefusesWhatCannotBeANetwork) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"a.tra 2 1 1 ALG 1 2 3 4 5 6", "ends before all its weights"},  // 7 announced
        {"a.tra 2 1", "ends before its number of hidden units"},
        {"a.tra 0 1 0 ALG 1", "number of inputs"},
        {"a.tra 1 1 -1 ALG 1 2", "number of hidden units"},
        {"a.tra 1 x 0 ALG 1 2", "number of outputs"},
        {"a.tra 1 1 0 ALG 1 nan", "not a finite number"},
        {"a.tra 2000000000 2000000000 5 ALG 1", "ends before all its weights"},
    };
    for (const auto& c : cases) {
        auto read = parseMlpWeights(c.text, "a.wts", WeightConversion::TokenThenConvert);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_NE(read.error().find(c.says), std::string::npos) << read.error();
        // Every message also names the file.
        EXPECT_NE(read.error().find("a.wts"), std::string::npos) << read.error();
    }
}

TEST(WeightsFileReading, ConversionsDifferOnTokensThatAreNoNumber) {
    const char* text = "a.tra 1 1 0 ALG 2.5xyz abc";
    // The loose conversion reads the number at the start of each token: "2.5xyz" gives 2.5 and
    // "abc" gives 0.
    auto loose = parseMlpWeights(text, "a.wts", WeightConversion::TokenThenConvert);
    ASSERT_TRUE(loose.ok()) << loose.error();
    EXPECT_EQ(loose->out, (std::vector<double>{2.5, 0.0}));
    auto strict = parseMlpWeights(text, "a.wts", WeightConversion::Single);
    ASSERT_FALSE(strict.ok());
    EXPECT_NE(strict.error().find("\"2.5xyz\" is not a number"), std::string::npos);
}

TEST(ConjugateGradient, SolvesASymmetricPositiveSystem) {
    // f(w) = w'Aw - 2c'w is least at A w = c; here w = (1, -2, 3).
    std::vector<double> A = {4, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 2};
    // c = A·(1, -2, 3); for example, the first entry is 4·1 + 1·(-2) + 0.5·3 = 3.5.
    std::vector<double> c = {4 - 2 + 1.5, 1 - 6 + 0.75, 0.5 - 0.5 + 6};
    std::vector<double> w = {10, 10, 10};
    solveConjugateGradient(A, c, w);
    EXPECT_NEAR(w[0], 1, 1e-12);
    EXPECT_NEAR(w[1], -2, 1e-12);
    EXPECT_NEAR(w[2], 3, 1e-12);
}

TEST(ConjugateGradient, StopsWhereTheMatrixHasNoCurvature) {
    // A singular direction must not turn the weights into NaN.
    std::vector<double> A = {0, 0, 0, 0};
    std::vector<double> c = {1, 1};
    std::vector<double> w = {0.5, 0.5};
    // With A all zero there is no curvature to step along, so w must come back unchanged.
    solveConjugateGradient(A, c, w);
    EXPECT_EQ(w, (std::vector<double>{0.5, 0.5}));
}

}  // namespace
}  // namespace tarnova::mlp
