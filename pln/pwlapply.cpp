// pwlapply: runs a pattern file through a trained piecewise linear network and
// writes every pattern's outputs and module, with the errors where the data has
// desired outputs.
#include <cstdio>
#include <vector>

#include "common/platform.h"
#include "pln/network.h"
#include "pln/toolsupport.h"
#include "pln/weightsfile.h"

namespace {

using namespace tarnova;
using namespace tarnova::pln;

// Writes the report's preamble: the file names, the network's sizes, whether desired outputs are
// present, and a line naming the columns that run() writes for each pattern.
void writeHeader(OutputFile& report, const std::string& patternPath, const std::string& weightsPath,
                 const PlnNetwork& network, bool desired) {
    report.print("\t%s\n", "To be processed File Name:");
    report.print("\t%s\n\n", patternPath.c_str());
    report.print("\t%s\n", "Weights File Name:");
    report.print("\t%s\n\n", weightsPath.c_str());
    report.print("\tNo of Input:\t%d\n", network.N);
    report.print("\tNo of Output:\t%d\n", network.M);
    report.print(desired ? "\tThis data has desired output.\n"
                         : "\tThis data do not has desired output.\n");
    report.print("\tNo of Clusters:\t%d\n\n", network.K);
    report.print(
        "\n\n\tThe following if the format of the result:\n\tPatterns, Input(s), Predict "
        "Output(s), Membership, Actual Output(s) if it has. \n\n");
}

// Reads the job's paths and switch, loads the network, and streams the pattern file once through
// applyNetwork. It writes one report row per pattern and sums members and squared errors per
// module. The per-module summary goes to both the console and the report.
int run() {
    writeProgress(1);
    JobFile job = require(JobFile::open(jobFilePath()));
    const std::string patternPath = require(job.path("pattern file path"));
    const std::string weightsPath = require(job.path("weights file path"));
    const bool desired = require(job.integer("desired-outputs switch")) != 0;
    const PlnNetwork network = require(readWeightsFile(weightsPath));
    const size_t N = size_t(network.N), M = size_t(network.M), K = size_t(network.K);
    // With desired outputs, each pattern holds N inputs followed by M targets; otherwise it holds
    // only the N inputs.
    PatternReader patterns = openPatternFile(patternPath, desired ? N + M : N);
    OutputFile report = createFile(reportFilePath(), "w+");
    writeHeader(report, patternPath, weightsPath, network, desired);

    std::vector<size_t> members(K, 0);
    std::vector<double> errors(K, 0.0);
    // x starts as all ones and only its first N values are overwritten per pattern, so x[N] stays
    // 1 as the bias input that applyNetwork expects.
    std::vector<double> pattern(patterns.valuesPerPattern()), x(N + 1, 1.0), z(N + 1), y(M);
    size_t p = 0;
    while (patterns.next(pattern)) {
        ++p;
        std::copy_n(pattern.begin(), N, x.begin());
        const int a = applyNetwork(network, x.data(), z.data(), y.data());
        ++members[size_t(a)];
        if (desired) {
            double squared = 0.0;
            // A pattern's error is its squared differences summed over the M outputs, and it is
            // booked to the chosen module.
            for (size_t m = 0; m < M; ++m)
                squared += (y[m] - pattern[N + m]) * (y[m] - pattern[N + m]);
            errors[size_t(a)] += squared;
        }
        report.print("\t%zu", p);
        for (size_t i = 0; i < N; ++i) report.print("\t%f", x[i]);
        for (size_t m = 0; m < M; ++m) report.print("\t%f", y[m]);
        report.print("\t%d", a);
        if (desired)
            for (size_t m = 0; m < M; ++m) report.print("\t%f", pattern[N + m]);
        report.print("\n");
    }
    if (patterns.failed()) fail(patterns.error());
    // The total below divides by p only when there are desired outputs, so only then is a file
    // without patterns rejected.
    if (desired && p == 0) {
        fail("The pattern file " + patternPath + " holds no complete pattern of " +
             std::to_string(N + M) + " numbers, so no error can be measured.");
    }
    report.print("\n\n\tThe Total No. of Patterns:\t%zu", p);

    double total = 0.0;
    for (double error : errors) total += error;
    for (size_t k = 0; k < K; ++k) {
        std::printf("\nModule %zu has %zu members  ", k, members[k]);
        if (desired) std::printf("\tError %lf", errors[k]);
    }
    // The total MSE is the summed squared error divided by the number of patterns, not by the
    // number of outputs. For example, two patterns with errors 0.5 and 1.5 give 1.0.
    if (desired) std::printf("\n\tTotal MS Error :  %lf\n", total / double(p));
    for (size_t k = 0; k < K; ++k) {
        report.print("\n\tModule\t%zu\thas\t%zu\tmembers\t", k, members[k]);
        if (desired) report.print("\tError\t%lf", errors[k]);
    }
    if (desired) report.print("\n\tTotal MS Error :  %lf\t\n", total / double(p));
    finish(report);
    writeProgress(-1);
    return 0;
}

}  // namespace

int main() { return runTool("pwlapply", run); }
