/*
 * Runs the mlptrain program in a scratch folder and checks everything it leaves behind: the report
 * result.txt, the per-iteration series resultfordisplay.txt, the weights file result.wts, the flag
 * file and the console text. Each run is driven by a one-line job file, temp.txt, naming the
 * pattern file followed by N, M, Nh and the number of iterations. The fixture helpers write that
 * job, and train also writes the patterns as data.tra first. Expected errors come from
 * least-squares fits computed independently by the mlp_fixtures helpers. A finished run leaves "-1
 * " in the flag file, a refused Nh leaves "-99", and other failures leave no flag file at all.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/mlp/mlp_fixtures.h"

namespace tarnova::mlp {
namespace {

using namespace tarnova::mlp::testing;
namespace fs = std::filesystem;
using tarnova::testing::ProgramRun;
using tarnova::testing::readText;
using tarnova::testing::ScratchTest;
using tarnova::testing::writeText;

class MlptrainTest : public ScratchTest {
  protected:
    // Writes the data as data.tra and runs a job on it.
    ProgramRun train(const std::string& data, int N, int M, int Nh, int iterations) {
        writeText(scratch("data.tra"), data);
        // The job line is "path N M Nh iterations". For example, train(d, 2, 1, 2, 0) writes
        // "<scratch>/data.tra 2 1 2 0".
        return runJob(scratch("data.tra").string() + " " + std::to_string(N) + " " +
                      std::to_string(M) + " " + std::to_string(Nh) + " " +
                      std::to_string(iterations) + "\n");
    }
    // Takes the raw job text, so tests can hand the tool short or malformed jobs that train could
    // not produce.
    ProgramRun runJob(const std::string& job) {
        writeText(scratch("temp.txt"), job);
        return runInScratch("mlptrain");
    }
    // Returns the flag file exactly as the tool left it, trailing space included.
    std::string flag() { return readText(scratch("flag.txt")); }
};

// The least-squares weights themselves are compared in hwomlp_test; through the
// rounded weights file the fit (its error) is what stays well determined.
TEST_F(MlptrainTest, FirstOwoReachesTheLeastSquaresError) {
    const int N = 2, M = 2, Nh = 3, P = 60;
    std::string data = makePatterns(N, M, P);
    // Zero iterations, so the weights on disk are those left by the first OWO step alone.
    ProgramRun run = train(data, N, M, Nh, 0);
    ASSERT_EQ(run.status, 0) << run.errors;

    MlpWeights net = readWeights(scratch("result.wts"));
    Matrix patterns = parsePatterns(data, N + M);
    Matrix basis = basisRows(patterns, N, net.hidden, Nh);
    // fitOutputs returns the fitted output weights and their error; only the error is used here.
    double leastError = fitOutputs(basis, patterns, N, M).second;
    double error = 0;
    for (int j = 0; j < M; ++j) {
        for (size_t p = 0; p < basis.size(); ++p) {
            double y = 0;
            // Recomputes every output from the weights as printed in the file, so rounding in the
            // file is included.
            for (int c = 0; c < N + 1 + Nh; ++c) y += net.outWeight(j, c) * basis[p][c];
            error += (y - patterns[p][N + j]) * (y - patterns[p][N + j]);
        }
    }
    // The squared error is summed over all M outputs and then divided by the pattern count P,
    // matching the definition of leastError.
    EXPECT_NEAR(error / P, leastError, 1e-8);
    std::string label = "MSE/#patterns right after OWO:\n";
    ASSERT_NE(run.output.find(label), std::string::npos);
    // The console prints a rounded value, so the tolerance is relative (1e-5 of the error) rather
    // than absolute.
    EXPECT_NEAR(std::stod(run.output.substr(run.output.find(label) + label.size())), leastError,
                1e-5 * leastError);
}

TEST_F(MlptrainTest, WithoutIterationsWritesTheReportHeadAndTheWeights) {
    ProgramRun run = train(makePatterns(2, 1, 20), 2, 1, 2, 0);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string head = "\n";
    head += scratch("data.tra").string();
    // Seven newlines in total: a leading one, the path line, a blank line, the pattern count, a
    // blank line, the column header and a final blank line.
    head += "\n\nNumber of patterns: 20\n\nIteration:\t\t\tMSE:\n\n";
    EXPECT_EQ(readText(scratch("result.txt")), head);
    EXPECT_EQ(readText(scratch("resultfordisplay.txt")), "");
    // The file has 5 header lines, then one line per basis function (N + 1 + Nh = 5), then one
    // line per hidden unit (2), giving 12.
    EXPECT_EQ(countLines(readText(scratch("result.wts"))), 5 + 2 + 1 + 2 + 2);
    EXPECT_EQ(flag(), "-1 ");
    // The temporary training file must be removed even when no iteration ran.
    EXPECT_FALSE(fs::exists(scratch("TempTrainingData.tmp")));
}

TEST_F(MlptrainTest, ReportAndPlotHaveOneLinePerIterationAndRunsRepeat) {
    const int iterations = 15;
    std::string data = makePatterns(3, 2, 80);
    ProgramRun first = train(data, 3, 2, 4, iterations);
    ASSERT_EQ(first.status, 0) << first.errors;
    std::string report = readText(scratch("result.txt"));
    std::string plot = readText(scratch("resultfordisplay.txt"));
    std::string weights = readText(scratch("result.wts"));
    EXPECT_EQ(countLines(plot), iterations);
    EXPECT_EQ(countLines(report), 7 + iterations);
    // The last iteration's row starts with its number and four tabs.
    EXPECT_NE(report.find("\n15\t\t\t\t"), std::string::npos);
    EXPECT_NE(first.output.find("\n\n\nTraining complete!\n\n"), std::string::npos);
    EXPECT_EQ(flag(), "-1 ");

    // Training lowers the error below that of the first OWO.
    std::vector<double> errors = readSeries(plot);
    double afterOwo = 0;
    std::string label = "MSE/#patterns right after OWO:\n";
    // Parses the error printed right after the label, as in the first test.
    afterOwo = std::stod(first.output.substr(first.output.find(label) + label.size()));
    EXPECT_LT(errors.back(), afterOwo);

    // Same data and job again; training is expected to be deterministic, so every file and the
    // console must match byte for byte.
    ProgramRun second = train(data, 3, 2, 4, iterations);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(readText(scratch("result.txt")), report);
    EXPECT_EQ(readText(scratch("resultfordisplay.txt")), plot);
    EXPECT_EQ(readText(scratch("result.wts")), weights);
    EXPECT_EQ(second.output, first.output);
}

// The flag file made a FIFO: each value the tool writes (open, write, close)
// arrives as one read, so the whole sequence can be seen.
TEST_F(MlptrainTest, FlagCarriesEachIterationBeforeTheLastAndThenTheEndValue) {
    writeText(scratch("data.tra"), makePatterns(2, 1, 30));
    writeText(scratch("temp.txt"), scratch("data.tra").string() + " 2 1 2 4\n");
    // The helper makes flag.txt a FIFO and records each value written to it, as the comment above
    // describes.
    ProgramRun run = runRecordingFlags("mlptrain");
    EXPECT_EQ(run.status, 0) << run.errors;
    // With 4 iterations, the numbers 1 to 3 arrive and the fourth is replaced by the end value "-1
    // ".
    EXPECT_EQ(recordedFlags(), (std::vector<std::string>{"1", "2", "3", "-1 "}));
}

TEST_F(MlptrainTest, LinearNetworkStaysAtTheLeastSquaresError) {
    const int N = 3, M = 2, iterations = 8;
    std::string data = makePatterns(N, M, 50);
    // Nh = 0 leaves only the linear output layer, which one least-squares fit already solves.
    ProgramRun run = train(data, N, M, 0, iterations);
    ASSERT_EQ(run.status, 0) << run.errors;
    Matrix patterns = parsePatterns(data, N + M);
    // With no hidden units the basis is just x and 1, so `linear` is the error that no amount of
    // training can improve on.
    auto [fitted, linear] = fitOutputs(basisRows(patterns, N, {}, 0), patterns, N, M);
    std::vector<double> errors = readSeries(readText(scratch("resultfordisplay.txt")));
    ASSERT_EQ(errors.size(), size_t(iterations));
    // Every iteration's error must equal the linear optimum within 2e-6.
    for (double e : errors) EXPECT_NEAR(e, linear, 2e-6);
    // Counts how many times "Loopcount:" appears in the console; at most one is allowed for a
    // network with nothing left to improve.
    size_t accepted = 0;
    for (size_t at = run.output.find("Loopcount:"); at != std::string::npos;
         at = run.output.find("Loopcount:", at + 1))
        ++accepted;
    EXPECT_LE(accepted, 1u);
    // No hidden block: 5 header lines plus N + 1 output lines.
    EXPECT_EQ(countLines(readText(scratch("result.wts"))), 5 + N + 1);
    MlpWeights net = readWeights(scratch("result.wts"));
    for (int j = 0; j < M; ++j)
        for (int c = 0; c <= N; ++c) EXPECT_NEAR(net.outWeight(j, c), fitted[j][c], 1e-6);
}

TEST_F(MlptrainTest, AtMostTenHiddenUnits) {
    std::string data = makePatterns(2, 1, 40);
    // Nh = 11 is refused with status 1 and flag "-99", before any report or weights are written.
    ProgramRun refused = train(data, 2, 1, 11, 3);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(flag(), "-99");
    EXPECT_FALSE(fs::exists(scratch("result.txt")));
    EXPECT_FALSE(fs::exists(scratch("result.wts")));

    // Nh = 10, the limit itself, is accepted.
    ProgramRun trained = train(data, 2, 1, 10, 3);
    EXPECT_EQ(trained.status, 0) << trained.errors;
    EXPECT_EQ(flag(), "-1 ");
}

TEST_F(MlptrainTest, TrainsOnALastPatternWithoutLineEnd) {
    std::string data = makePatterns(2, 1, 10);
    // Drops the final character, the line end of the last pattern, so that pattern ends without a
    // newline.
    data.pop_back();
    // "0.5 0.25" holds 2 of the N + M = 3 numbers, so it completes no pattern and the count stays
    // 10.
    ProgramRun run = train(data + "\n0.5 0.25", 2, 1, 1, 1);  // and an incomplete pattern
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(readText(scratch("result.txt")).find("Number of patterns: 10\n"), std::string::npos);
}

TEST_F(MlptrainTest, RefusesBadJobsAndDataWithAMessageAndNoEndValue) {
    std::string good = makePatterns(2, 1, 20);
    std::string constant = "1 0.5 3\n2 0.5 4\n3 0.5 1\n";
    struct Case {
        const char* name;
        std::string data;  // written as data.tra unless empty
        std::string job;   // "@" stands for the path of data.tra
        int status;
        const char* says;
    } cases[] = {
        {"short job", good, "@ 2 1 2", 1, "ends before the number of iterations"},
        {"no inputs", good, "@ 0 1 2 5", 1, "number of inputs N"},
        {"no outputs", good, "@ 2 0 2 5", 1, "number of outputs M"},
        {"negative Nh", good, "@ 2 1 -1 5", 1, "number of hidden units Nh"},
        {"negative Nit", good, "@ 2 1 2 -1", 1, "number of iterations"},
        {"no patterns", "1 2\n", "@ 2 1 2 5", 1, "no complete pattern"},
        {"constant input", constant, "@ 2 1 2 5", 1, "Input 2 (column 2"},
        {"not a number", "1 2 3\n4 x 6\n", "@ 2 1 2 5", 1, "\"x\" is not a number"},
        {"missing file", "", "/no/such/file.tra 2 1 2 5", 2, "Error: Cannot open /no/such"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(scratch("flag.txt"));
        fs::remove(scratch("data.tra"));
        if (!c.data.empty()) writeText(scratch("data.tra"), c.data);
        std::string job = c.job;
        // For example, "@ 2 1 2" becomes "<scratch>/data.tra 2 1 2".
        if (job[0] == '@') job = scratch("data.tra").string() + job.substr(1);
        ProgramRun run = runJob(job);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(scratch("flag.txt")));
    }
    // With temp.txt removed there is no job at all, which also gives status 1.
    fs::remove(scratch("temp.txt"));
    ProgramRun noJob = runInScratch("mlptrain");
    EXPECT_EQ(noJob.status, 1);
    EXPECT_NE(noJob.errors.find("Cannot open the job file"), std::string::npos);
}

// Each blocked output has its own exit status: 1 for the report or flag, 2 for the temporary
// training file, and 4 for the weights.
TEST_F(MlptrainTest, FilesItCannotWriteStopItWithTheirStatus) {
    struct Case {
        const char* blocked;  // made a folder, so that it cannot be written
        int iterations;
        int status;
        const char* says;
    } cases[] = {
        {"result.txt", 2, 1, "Cannot write"},
        {"TempTrainingData.tmp", 2, 2, "Error: Cannot open TempTrainingData.tmp"},
        {"result.wts", 2, 4, "Error: Cannot open"},
        {"flag.txt", 2, 1, "Cannot write the flag file"},
        {"flag.txt", 0, 1, "Cannot write the flag file"},
    };
    std::string data = makePatterns(2, 1, 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocked);
        // A directory with the output's name makes opening that name for writing fail.
        fs::create_directory(scratch(c.blocked));
        ProgramRun run = train(data, 2, 1, 2, c.iterations);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
        // Removes the empty directory so the next case starts clean.
        fs::remove(scratch(c.blocked));
        // No flag file may remain after any of these failures, even when flag.txt itself was the
        // blocked name.
        EXPECT_FALSE(fs::exists(scratch("flag.txt")));
    }
}

}  // namespace
}  // namespace tarnova::mlp
