// netscore: the errors of a trained MLP on a pattern file with desired outputs.
//
// Job file: pattern file path, weights file path. Writes result.txt in the
// scratch directory; the flag file holds 0 at start and -1 when the report is
// complete. Exit status 0, or 1 on any failure; a failure's text goes to the
// standard output exactly as written.
#include <cstdio>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "mlp/evaluation.h"

namespace {

using namespace tarnova;
using namespace tarnova::mlp;

int score() {
    const auto [job, patternPath, weightsPath] = require(startEvaluation("pattern file to test"));

    const MlpWeights weights = require(readEvaluationWeights(weightsPath));
    const MlpHeader& header = weights.header;
    PatternReader patterns = require(openTestingData(patternPath, size_t(header.N) + header.M));
    const size_t P = require(countTestingPatterns(patterns, header));

    MlpEvaluator network(weights);
    ErrorSums sums(header.M);
    std::vector<double> pattern(size_t(header.N) + header.M), y(header.M);
    const std::span<const double> x(pattern.data(), header.N);
    const std::span<const double> t(pattern.data() + header.N, header.M);
    for (size_t p = 0; p < P; ++p) {
        if (!patterns.next(std::span<double>(pattern))) fail(patterns.error() + "\n");
        network.evaluate(x, y);
        require(checkOutputs(y, p + 1, patternPath));
        sums.add(y, t);
    }
    const OutputErrors errors = require(outputErrors(sums, P, patternPath));
    printOutputErrors(errors);

    auto report = OutputFile::create(reportFilePath());
    if (!report) fail(kCannotWriteReport);
    report->print("\n\n\tThe testing file name is: \t%s", patternPath.c_str());
    report->print("\n\n\tThe testing weights file name is: \t%s", weightsPath.c_str());
    report->print("\n\n\tNo. of inputs: \t%d", header.N);
    report->print("\n\n\tNo. of Hidden units: \t%d", header.Nh);
    report->print("\n\n\tNo. of outputs: \t%d", header.M);
    report->print("\n\n\t%s\n", header.algorithm.c_str());
    printOutputErrors(*report, errors);
    if (auto closed = report->close(); !closed) fail("\n" + closed.error() + "\n");

    if (!writeFlag(-1)) fail(kCannotWriteFlag);
    return 0;
}

}  // namespace

int main() { return runTool("netscore", score, {.failures = FailureText::AsWrittenOnOutput}); }
