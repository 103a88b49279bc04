/*
 * Runs the pwlscore and pwlapply tools on a hand-made piecewise-linear network of one input, one
 * output and three modules, and on a small pattern file. Each pattern goes to the module with the
 * nearest center, and the tests check the module counts, per-module errors and total mean-squared
 * error in the console and in result.txt. The tests also check the flag sequence and the failures:
 * a short or flat weights file, missing files and empty data. Worked values: x = 0.5 lies 0.5 from
 * center 1 and 1.5 from center -1, so module 1 gives 2·0.5 + 1 + 0.5 = 2.5 against a target of 3.
 */
#include <gtest/gtest.h>

#include "tests/pln/tool_fixtures.h"

namespace tarnova::pln {
namespace {

using tarnova::testing::readText;
using tarnova::testing::writeText;
using testing::PlnToolTest;

// y = 2x + 1 globally; module 0 (center -1) adds nothing, module 1 (center 1)
// adds z = x, module 2 (center 100) adds 5 but is never nearest.
constexpr const char* kHandMadeNetwork =
    "hand.tra\n1\n1\n3\n"
    "  2.000000  1.000000\n"
    "  1.000000\n  0.000000\n  1.000000\n"
    "  0.000000  0.000000\n  1.000000  0.000000\n  0.000000  5.000000\n"
    "  -1.000000\n  1.000000\n  100.000000\n"
    "  0.500000  0.500000  0.500000\n";

// (x, t): outputs 7, -1, 2.5, -3 from modules 1, 0, 1, 0; squared errors 0, 1,
// 0.25, 1. A trailing number that completes no pattern follows.
constexpr const char* kPatterns = "2 7\n-1 0\n0.5 3\n-2 -4\n8";

class PlnEvaluationTest : public PlnToolTest {
  protected:
    void SetUp() override {
        PlnToolTest::SetUp();
        writeText(scratch("hand.wts"), kHandMadeNetwork);
        writeText(scratch("data.tes"), kPatterns);
    }
    std::string paths() const {
        // The weights path is wrapped in double quotes, so the tools must accept a quoted path.
        return scratch("data.tes").string() + " \"" + scratch("hand.wts").string() + "\"";
    }
};

TEST_F(PlnEvaluationTest, ScoreReportsEachModulesMembersAndErrorAndTheMse) {
    auto run = runTool("pwlscore", paths());
    ASSERT_EQ(run.status, 0) << run.errors;
    // The flag sequence is the start value "1" followed by the end value "-1".
    EXPECT_EQ(flags(), (std::vector<std::string>{"1", "-1"}));
    // Module errors are sums of squared errors: 1 + 1 = 2 for module 0 and 0 + 0.25 for module 1.
    // The total is 2.25 / 4 = 0.5625.
    EXPECT_EQ(run.output,
              "Module 0 has 2 members  Error 2.000000\n"
              "Module 1 has 2 members  Error 0.250000\n"
              "Module 2 has 0 members  Error 0.000000\n"
              "\n\tTotal MS Error :  0.562500\n");
    EXPECT_EQ(readText(scratch("result.txt")),
              "\tTesting File Name:\n\t" + scratch("data.tes").string() +
                  "\n\n\tTesting Weights File Name:\n\t" + scratch("hand.wts").string() +
                  "\n\n\tNo of Input:\t1\n\tNo of Output:\t1\n\tNo of Clusters:\t3\n\n"
                  "\tModule 0 has 2 members  Error 2.000000\n"
                  "\tModule 1 has 2 members  Error 0.250000\n"
                  "\tModule 2 has 0 members  Error 0.000000\n"
                  "\n\tTotal MS Error :  0.562500\n");
}

TEST_F(PlnEvaluationTest, ApplyWithDesiredOutputsListsThemAfterTheModule) {
    // The trailing 1 says each pattern carries a desired output.
    auto run = runTool("pwlapply", paths() + " 1");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(flags(), (std::vector<std::string>{"1", "-1"}));
    const std::string report = readText(scratch("result.txt"));
    // Each row holds the pattern number, input, network output, module and desired output.
    const std::string body =
        "\t1\t2.000000\t7.000000\t1\t7.000000\n"
        "\t2\t-1.000000\t-1.000000\t0\t0.000000\n"
        "\t3\t0.500000\t2.500000\t1\t3.000000\n"
        "\t4\t-2.000000\t-3.000000\t0\t-4.000000\n"
        "\n\n\tThe Total No. of Patterns:\t4"
        "\n\tModule\t0\thas\t2\tmembers\t\tError\t2.000000"
        "\n\tModule\t1\thas\t2\tmembers\t\tError\t0.250000"
        "\n\tModule\t2\thas\t0\tmembers\t\tError\t0.000000"
        "\n\tTotal MS Error :  0.562500\t\n";
    ASSERT_GE(report.size(), body.size());
    EXPECT_EQ(report.substr(report.size() - body.size()), body);
    EXPECT_NE(report.find("\tThis data has desired output.\n"), std::string::npos);
    EXPECT_NE(run.output.find("\n\tTotal MS Error :  0.562500\n"), std::string::npos);
}

TEST_F(PlnEvaluationTest, ApplyWithoutDesiredOutputsWritesNoErrors) {
    // Without desired outputs each number is one pattern, giving the same four inputs.
    writeText(scratch("data.tes"), "2 -1 0.5 -2");
    auto run = runTool("pwlapply", paths() + " 0");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string report = readText(scratch("result.txt"));
    const std::string body =
        "\t1\t2.000000\t7.000000\t1\n"
        "\t2\t-1.000000\t-1.000000\t0\n"
        "\t3\t0.500000\t2.500000\t1\n"
        "\t4\t-2.000000\t-3.000000\t0\n"
        "\n\n\tThe Total No. of Patterns:\t4"
        "\n\tModule\t0\thas\t2\tmembers\t"
        "\n\tModule\t1\thas\t2\tmembers\t"
        "\n\tModule\t2\thas\t0\tmembers\t";
    ASSERT_GE(report.size(), body.size());
    EXPECT_EQ(report.substr(report.size() - body.size()), body);
    EXPECT_NE(report.find("\tThis data do not has desired output.\n"), std::string::npos);
    EXPECT_EQ(run.output.find("Error"), std::string::npos);
}

TEST_F(PlnEvaluationTest, UnusableInputsStopWithAMessageAndNoEndValue) {
    // The full file needs 17 numbers after its four header lines; this one stops after 3.
    writeText(scratch("short.wts"), "hand.tra\n1\n1\n3\n  2.0  1.0\n  1.0\n");
    std::string flat = kHandMadeNetwork;
    const std::string statistics = "  1.000000\n  0.000000\n  1.000000\n";
    // Zeroes the third of the three values that follow the global weights, which must produce a
    // message about the deviation.
    flat.replace(flat.find(statistics), statistics.size(), "  1.000000\n  0.000000\n  0.000000\n");
    writeText(scratch("flat.wts"), flat);
    writeText(scratch("empty.tes"), "");
    const std::string data = scratch("data.tes").string(), empty = scratch("empty.tes").string();
    struct Case {
        const char* tool;
        std::string job;
        std::string message;
    } cases[] = {
        {"pwlscore", data + " " + scratch("short.wts").string(), "needs 17"},
        {"pwlscore", data + " " + scratch("flat.wts").string(), "deviation"},
        {"pwlscore", data + " " + scratch("none.wts").string(), "could not be opened"},
        {"pwlscore", scratch("none.tes").string() + " " + scratch("hand.wts").string(), "none.tes"},
        {"pwlscore", empty + " " + scratch("hand.wts").string(), "no complete pattern"},
        {"pwlapply", empty + " " + scratch("hand.wts").string() + " 1", "no complete pattern"},
        {"pwlapply", data + " " + scratch("short.wts").string() + " 0", "needs 17"},
    };
    for (const auto& c : cases) {
        auto run = runTool(c.tool, c.job);
        EXPECT_NE(run.status, 0) << c.job;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.job << ": " << run.errors;
        // Each failure leaves only the start value "1", with no end value.
        EXPECT_EQ(flags(), std::vector<std::string>{"1"}) << c.job;
    }
}

TEST_F(PlnEvaluationTest, ApplyAcceptsAnEmptyFileWithoutDesiredOutputs) {
    writeText(scratch("empty.tes"), "");
    auto run = runTool("pwlapply",
                       scratch("empty.tes").string() + " " + scratch("hand.wts").string() + " 0");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(readText(scratch("result.txt")).find("\tThe Total No. of Patterns:\t0"),
              std::string::npos);
}

}  // namespace
}  // namespace tarnova::pln
