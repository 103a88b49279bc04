/*
 * Runs netscore and netapply as the front end does: a job file temp.txt in the scratch directory,
 * then the console text, result.txt and flag.txt are compared with exact expected strings. Small
 * hand-built weight files keep the expected numbers checkable by hand, and a trained or generated
 * network checks the same sums against the fixture's independent evaluation. A successful run is
 * expected to leave "-1" in flag.txt; every failure is expected to exit with 1, print its message
 * and leave "0".
 */
#include <gtest/gtest.h>

#include "tests/mlp/mlp_fixtures.h"

namespace tarnova::mlp {
namespace {

using namespace tarnova::mlp::testing;
namespace fs = std::filesystem;
using tarnova::testing::ProgramRun;
using tarnova::testing::readText;
using tarnova::testing::ScratchTest;
using tarnova::testing::writeText;

// y = 2x + 1, written by hand without the trailing digits.
const char* kLineWeights = "line.tra\n1\n1\n0\nThe_Trianing_Algorithm_is_OWO_HWO\n2.0\t\n1.0\t\n";

// Each helper writes the job before running, so a test can run several tools one after another in
// the same scratch directory.
class EvaluationTest : public ScratchTest {
  protected:
    ProgramRun run(const std::string& tool, const std::string& job) {
        writeText(scratch("temp.txt"), job);
        return runInScratch(tool);
    }
    // The data path is unquoted and the weights path quoted, so every job exercises both forms.
    std::string paths(const char* data, const char* weights) {
        return scratch(data).string() + " \"" + scratch(weights).string() + "\"";
    }
    std::string flag() { return readText(scratch("flag.txt")); }
};

TEST_F(EvaluationTest, NetscoreReportsTheMeanSquaredErrorPerOutput) {
    writeText(scratch("line.wts"), kLineWeights);
    // With y = 2x + 1, pattern 1 predicts 3 (error 0) and pattern 2 predicts 5 against 6 (error
    // 1), so the mean is (0 + 1) / 2 = 0.5; the lone 5 is not a full pattern and is expected to be
    // ignored.
    writeText(scratch("test.tes"), "1 3\n2 6\n5");  // errors 0 and 1; a lone 5 at the end
    ProgramRun score = run("netscore", paths("test.tes", "line.wts"));
    ASSERT_EQ(score.status, 0) << score.output << score.errors;
    EXPECT_EQ(score.output, "Error at Node 0 :\t0.500000\nThe Total Error is 0.500000:\t");
    EXPECT_EQ(readText(scratch("result.txt")),
              "\n\n\tThe testing file name is: \t" + scratch("test.tes").string() +
                  "\n\n\tThe testing weights file name is: \t" + scratch("line.wts").string() +
                  "\n\n\tNo. of inputs: \t1\n\n\tNo. of Hidden units: \t0\n\n\tNo. of outputs: \t1"
                  "\n\n\tThe_Trianing_Algorithm_is_OWO_HWO\n"
                  "\n\tThe Error at Node[0] is: \t0.500000\n\n\tThe total Error is: \t0.500000");
    EXPECT_EQ(flag(), "-1");
}

// Trains a network on the data first, then scores the weights file that mlptrain wrote against the
// same data.
TEST_F(EvaluationTest, NetscoreOnTheTrainingDataGivesTheTrainingError) {
    const int N = 3, M = 2;
    std::string data = makePatterns(N, M, 120);
    writeText(scratch("data.tra"), data);
    writeText(scratch("temp.txt"), scratch("data.tra").string() + " 3 2 3 12");
    ASSERT_EQ(runInScratch("mlptrain").status, 0);
    double lastTraining = readSeries(readText(scratch("resultfordisplay.txt"))).back();

    ProgramRun score = run("netscore", paths("data.tra", "result.wts"));
    ASSERT_EQ(score.status, 0) << score.output;
    std::string label = "The Total Error is ";
    // The total error is read as the number that follows the label in the console text.
    double total = std::stod(score.output.substr(score.output.find(label) + label.size()));
    // The exact error comes from the rounded weights as read back from the file, which is why it
    // can be held to 1e-6 while the training series only agrees to 0.1%.
    double exact = networkError(readWeights(scratch("result.wts")), parsePatterns(data, N + M));
    EXPECT_NEAR(total, exact, 1e-6);
    EXPECT_NEAR(total, lastTraining, 1e-3 * lastTraining);  // the weights file rounds
}

TEST_F(EvaluationTest, NetapplyWritesOneRowPerPatternAndErrorsOnlyWithDesiredOutputs) {
    writeText(scratch("line.wts"), kLineWeights);
    writeText(scratch("with.tes"), "1 3\n2 6");
    // The trailing 1 marks the data as holding desired outputs; the row after each input then ends
    // with the actual target.
    ProgramRun with = run("netapply", paths("with.tes", "line.wts") + " 1");
    ASSERT_EQ(with.status, 0) << with.output;
    std::string report = readText(scratch("result.txt"));
    std::string head =
        "\n\n\n\t\tMLP  Process  Program\n\n\tTo be processed File Name:" +
        scratch("with.tes").string() + "\t\t\t\n\n\tWeights File Name:\t" +
        scratch("line.wts").string() +
        "\n\n\tNo of Inputs:\t1\n\n\tNo of Hidden Units: \t0\n\n\tNo of Outputs:\t1"
        "\n\n\tThe_Trianing_Algorithm_is_OWO_HWO.\n\n\tThis data has desired output.\n"
        "\n\n\tThe following is the format of the result:\n\tPatterns, Input(s), Predict "
        "Output(s), Actual Output(s) if it has. \n\n";
    EXPECT_EQ(report,
              head +
                  "\t1\t1.000000\t3.000000\t3.000000\n\t2\t2.000000\t5.000000\t6.000000\n"
                  "\n\tThe Error at Node[0] is: \t0.500000\n\n\tThe total Error is: \t0.500000");
    EXPECT_EQ(with.output, "Error at Node 0 :\t0.500000\nThe Total Error is 0.500000:\t");
    EXPECT_EQ(flag(), "-1");

    writeText(scratch("inputs.tes"), "1\n2\n4");
    // The loop runs the tool with 0 and then 2: the data holds inputs only and both runs are
    // expected to print nothing to the console.
    for (const char* value : {" 0", " 2"}) {
        ProgramRun without = run("netapply", paths("inputs.tes", "line.wts") + value);
        ASSERT_EQ(without.status, 0) << without.output;
        EXPECT_EQ(without.output, "");
        std::string rows = readText(scratch("result.txt"));
        EXPECT_NE(rows.find("\n\n\tThis data do not has desired output.\n"), std::string::npos);
        // Predictions of y = 2x + 1 for the inputs 1, 2 and 4 are 3, 5 and 9.
        std::string tail =
            "\t1\t1.000000\t3.000000\n\t2\t2.000000\t5.000000\n\t3\t4.000000\t9.000000\n";
        ASSERT_GE(rows.size(), tail.size());
        EXPECT_EQ(rows.substr(rows.size() - tail.size()), tail) << value;
    }
}

TEST_F(EvaluationTest, NetapplyRowsHoldInputsOutputsAndTargetsOfAHiddenLayerNetwork) {
    const int N = 2, M = 2, Nh = 3;
    // The network is written to a file and read back, so the expected outputs use exactly the
    // rounded weights that netapply loads.
    MlpWeights net = makeNetwork(N, M, Nh, "data.tra");
    writeWeights(scratch("net.wts"), net);
    std::string data = makePatterns(N, M, 5);
    writeText(scratch("data.tra"), data);
    ASSERT_EQ(run("netapply", paths("data.tra", "net.wts") + " 1").status, 0);
    std::string report = readText(scratch("result.txt"));
    // The rows start right after the format line; 13 is the length of "if it has. \n\n".
    std::string rows = report.substr(report.find("if it has. \n\n") + 13);
    Matrix patterns = parsePatterns(data, N + M);
    MlpWeights read = readWeights(scratch("net.wts"));
    Matrix basis = basisRows(patterns, N, read.hidden, Nh);
    std::istringstream lines(rows);
    for (size_t p = 0; p < patterns.size(); ++p) {
        std::string line;
        std::getline(lines, line);
        std::vector<double> values = readSeries(line);
        // Each row holds the pattern number, N inputs, M predicted outputs and M targets.
        ASSERT_EQ(values.size(), size_t(1 + N + 2 * M)) << line;
        EXPECT_EQ(values[0], double(p + 1));
        for (int j = 0; j < M; ++j) {
            double y = 0;
            // Predicted output j is the dot product of its out weights with the basis (x, 1,
            // sigmoid outputs of the hidden units); 5e-7 covers the six decimals the report
            // prints.
            for (int c = 0; c < N + 1 + Nh; ++c) y += read.outWeight(j, c) * basis[p][c];
            EXPECT_NEAR(values[1 + N + j], y, 5e-7);
            EXPECT_NEAR(values[1 + N + M + j], patterns[p][N + j], 5e-7);
        }
    }
}

TEST_F(EvaluationTest, FailuresPrintTheirMessageAndLeaveTheStartValue) {
    writeText(scratch("line.wts"), kLineWeights);
    // The header announces 1 input, 1 output and 2 hidden units, which needs 1 × 4 out weights and
    // 2 × 2 hidden weights, 8 in all, but only 3 follow.
    writeText(scratch("short.wts"), "line.tra 1 1 2 ALG 1 2 3");
    writeText(scratch("data.tes"), "1 3\n");
    writeText(scratch("empty.tes"), "1\n");
    // The second target 1e200 is finite to read, but its squared error (about 1e400) overflows a
    // double.
    writeText(scratch("huge.tes"), "1 3\n2 1e200\n");
    struct Case {
        const char* name;
        std::string job;  // empty: no job file
        const char* says;
    } cases[] = {
        {"no job file", "", "Can't open Information file to read!"},
        {"no weights", paths("data.tes", "none.wts"), "Can't open Weights File!\n"},
        {"short weights", paths("data.tes", "short.wts"), "ends before all its weights"},
        {"no data", paths("none.tes", "line.wts"), "Can't open testing data!"},
        {"no patterns", paths("empty.tes", "line.wts"), "no complete pattern"},
        {"overflow", paths("huge.tes", "line.wts"), "are not a finite number"},
    };
    for (const char* tool : {"netscore", "netapply"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool) + ": " + c.name);
            fs::remove(scratch("temp.txt"));
            // The job file is removed before each case, so the "no job file" case really runs
            // without one; the other jobs get the trailing value netapply reads.
            if (!c.job.empty()) writeText(scratch("temp.txt"), c.job + " 1");
            ProgramRun failed = runInScratch(tool);
            EXPECT_EQ(failed.status, 1);
            EXPECT_NE(failed.output.find(c.says), std::string::npos) << failed.output;
            EXPECT_EQ(flag(), "0");
        }
    }
    fs::remove(scratch("flag.txt"));
    // A directory in place of flag.txt cannot be opened for writing, so the run must fail with
    // exactly that message.
    fs::create_directory(scratch("flag.txt"));
    ProgramRun noFlag = run("netscore", paths("data.tes", "line.wts"));
    EXPECT_EQ(noFlag.status, 1);
    EXPECT_EQ(noFlag.output, "Can't open Flag.txt to write!");
}

}  // namespace
}  // namespace tarnova::mlp
