// pwlscore: the errors of a trained piecewise linear network on a pattern file
// with desired outputs, per module and over the file.
#include <cstdio>
#include <vector>

#include "common/platform.h"
#include "pln/network.h"
#include "pln/toolsupport.h"
#include "pln/weightsfile.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;

// Holds the results of one scoring pass: the number of patterns each module won, and the number of
// complete patterns read. errors is indexed by module, like members.
struct Score {
    std::vector<size_t> members;
    std::vector<double> errors;  // summed squared errors per module
    size_t patterns = 0;
};

// Streams every pattern once. r starts as the target minus the global part, the normalised inputs
// pick a module, and r then loses that module's part. The squares of r, summed over the outputs,
// are the pattern's error.
Score score(const PlnNetwork& network, PatternReader& patterns) {
    Score score{std::vector<size_t>(size_t(network.K), 0),
                std::vector<double>(size_t(network.K), 0.0), 0};
    const size_t N = size_t(network.N), M = size_t(network.M);
    // x holds N+1 values preset to 1 and only its first N are overwritten, so x[N] stays 1 for the
    // bias weight of the global row.
    std::vector<double> pattern(N + M), x(N + 1, 1.0), z(N + 1), r(M);
    while (patterns.next(pattern)) {
        std::copy_n(pattern.begin(), N, x.begin());
        for (size_t m = 0; m < M; ++m)
            r[m] = pattern[N + m] - dotAugmented(network.globalRow(int(m)), x.data(), network.N);
        normalise(network, x.data(), z.data());
        const int a =
            nearestModule(z.data(), network.centers.data(), network.w.data(), network.K, network.N);
        double squared = 0.0;
        for (size_t m = 0; m < M; ++m) {
            r[m] = r[m] - dotAugmented(network.moduleRow(a, int(m)), z.data(), network.N);
            squared += r[m] * r[m];
        }
        ++score.members[size_t(a)];
        score.errors[size_t(a)] += squared;
        ++score.patterns;
    }
    // A reader failure is passed to fail() instead of returning the score of the patterns read so
    // far.
    if (patterns.failed()) fail(patterns.error());
    return score;
}

int run() {
    writeProgress(1);
    JobFile job = require(JobFile::open(jobFilePath()));
    const std::string patternPath = require(job.path("pattern file path"));
    const std::string weightsPath = require(job.path("weights file path"));
    const PlnNetwork network = require(readWeightsFile(weightsPath));
    PatternReader patterns = openPatternFile(patternPath, size_t(network.N + network.M));
    OutputFile report = createFile(reportFilePath(), "w+");

    const Score result = score(network, patterns);
    // The MSE below divides by the pattern count, so a file without a complete pattern is rejected
    // first. For example, errors of 0.5 and 1.5 over two patterns give 1.0.
    if (result.patterns == 0) {
        fail("The pattern file " + patternPath + " holds no complete pattern of " +
             std::to_string(network.N + network.M) + " numbers, so there is nothing to test.");
    }
    double total = 0.0;
    for (double error : result.errors) total += error;
    const double mse = total / double(result.patterns);

    // The per-module lines go to the console first, and the same figures go into the report after
    // its header.
    for (int k = 0; k < network.K; ++k) {
        std::printf("Module %d has %zu members  Error %lf\n", k, result.members[size_t(k)],
                    result.errors[size_t(k)]);
    }
    std::printf("\n\tTotal MS Error :  %lf\n", mse);

    report.print("\t%s\n", "Testing File Name:");
    report.print("\t%s\n\n", patternPath.c_str());
    report.print("\t%s\n", "Testing Weights File Name:");
    report.print("\t%s\n\n", weightsPath.c_str());
    report.print("\tNo of Input:\t%d\n", network.N);
    report.print("\tNo of Output:\t%d\n", network.M);
    report.print("\tNo of Clusters:\t%d\n\n", network.K);
    for (int k = 0; k < network.K; ++k) {
        report.print("\tModule %d has %zu members  Error %lf\n", k, result.members[size_t(k)],
                     result.errors[size_t(k)]);
    }
    report.print("\n\tTotal MS Error :  %lf\n", mse);
    finish(report);
    writeProgress(-1);
    return 0;
}

}  // namespace

int main() { return runTool("pwlscore", run); }
