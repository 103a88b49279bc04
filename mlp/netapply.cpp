// netapply: a trained MLP's outputs for every pattern of a file, with the
// desired outputs and the errors where the data has them.
//
// Job file: pattern file path, weights file path, desired-output switch (1: the
// patterns hold M desired outputs; any other value: inputs only). Writes
// result.txt in the scratch directory row by row; the flag file holds 0 at start
// and -1 when the report is complete. Exit status 0, or 1 on any failure; a
// failure's text goes to the standard output exactly as written.
#include <cstdio>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "mlp/evaluation.h"

namespace {

using namespace tarnova;
using namespace tarnova::mlp;

void printHead(OutputFile& report, const std::string& patternPath, const std::string& weightsPath,
               const MlpHeader& header, bool withTargets) {
    report.print("\n\n\n\t\tMLP  Process  Program");
    report.print("\n\n\tTo be processed File Name:%s\t\t\t", patternPath.c_str());
    report.print("\n\n\tWeights File Name:\t%s", weightsPath.c_str());
    report.print("\n\n\tNo of Inputs:\t%d", header.N);
    report.print("\n\n\tNo of Hidden Units: \t%d", header.Nh);
    report.print("\n\n\tNo of Outputs:\t%d", header.M);
    report.print("\n\n\t%s.", header.algorithm.c_str());
    report.print(withTargets ? "\n\n\tThis data has desired output.\n"
                             : "\n\n\tThis data do not has desired output.\n");
    report.print(
        "\n\n\tThe following is the format of the result:\n\tPatterns, Input(s), "
        "Predict Output(s), Actual Output(s) if it has. \n\n");
}

int apply() {
    auto [job, patternPath, weightsPath] = require(startEvaluation("pattern file to process"));
    auto targetSwitch = job.integer("desired-output switch");
    if (!targetSwitch) fail(targetSwitch.error() + "\n");
    const bool withTargets = *targetSwitch == 1;

    const MlpWeights weights = require(readEvaluationWeights(weightsPath));
    const MlpHeader& header = weights.header;
    const int K = header.N + (withTargets ? header.M : 0);
    PatternReader patterns = require(openTestingData(patternPath, size_t(K)));
    auto report = OutputFile::create(reportFilePath());
    if (!report) fail(kCannotWriteReport);
    printHead(*report, patternPath, weightsPath, header, withTargets);
    const size_t P = require(countTestingPatterns(patterns, header));

    MlpEvaluator network(weights);
    ErrorSums sums(header.M);
    std::vector<double> pattern(K), y(header.M);
    const std::span<const double> x(pattern.data(), header.N);
    for (size_t p = 1; p <= P; ++p) {
        if (!patterns.next(std::span<double>(pattern))) fail(patterns.error() + "\n");
        network.evaluate(x, y);
        require(checkOutputs(y, p, patternPath));
        report->print("\t%zu", p);
        for (int i = 0; i < header.N; ++i) report->print("\t%f", pattern[i]);
        for (int j = 0; j < header.M; ++j) report->print("\t%f", y[j]);
        if (withTargets) {
            const std::span<const double> t(pattern.data() + header.N, header.M);
            for (double tj : t) report->print("\t%f", tj);
            sums.add(y, t);
        }
        report->print("\n");
    }

    if (withTargets) {
        const OutputErrors errors = require(outputErrors(sums, P, patternPath));
        printOutputErrors(errors);
        printOutputErrors(*report, errors);
    }
    if (auto closed = report->close(); !closed) fail(closed.error() + "\n");

    if (!writeFlag(-1)) fail(kCannotWriteFlag);
    return 0;
}

}  // namespace

int main() { return runTool("netapply", apply, {.failures = FailureText::AsWrittenOnOutput}); }
