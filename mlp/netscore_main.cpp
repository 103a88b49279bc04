// netscore: the errors of a trained MLP on a pattern file with desired outputs.
//
// Job file: pattern file path, weights file path. Writes result.txt in the
// scratch directory; the flag file holds 0 at start and -1 when the report is
// complete. Exit status 0, or 1 on any failure.
#include <cstdio>
#include <vector>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "mlp/evaluation.h"

namespace {

using namespace tarnova;
using namespace tarnova::mlp;

// Writes `message` to the standard output exactly as given and flushes it, so the text is out
// before the process ends; returns 1, which score() passes on as the exit status.
int stop(const std::string& message) {
    std::fputs(message.c_str(), stdout);
    std::fflush(stdout);
    return 1;
}

int score() {
    // The flag gets 0 before the job file is read, so a flag file that cannot be written stops the
    // tool before any other work.
    if (!writeFlag(0)) return stop(kCannotWriteFlag);
    auto job = openEvaluationJob();
    if (!job) return stop(job.error());
    auto patternPath = evaluationPath(*job, "pattern file to test");
    if (!patternPath) return stop(patternPath.error());
    auto weightsPath = evaluationPath(*job, "MLP weights file");
    if (!weightsPath) return stop(weightsPath.error());

    auto weights = readEvaluationWeights(*weightsPath);
    if (!weights) return stop(weights.error());
    const MlpHeader& header = weights->header;
    // Each testing pattern holds the N inputs followed by the M desired outputs, so the reader
    // takes N + M numbers per pattern, both counts taken from the weights header.
    auto patterns = openTestingData(*patternPath, size_t(header.N) + header.M);
    if (!patterns) return stop(patterns.error());
    auto P = countTestingPatterns(*patterns, header);
    if (!P) return stop(P.error());

    MlpEvaluator network(*weights);
    ErrorSums sums(header.M);
    std::vector<double> pattern(size_t(header.N) + header.M), y(header.M);
    // x and t are fixed views into the one pattern buffer; every next() overwrites that buffer, so
    // the two views always show the current pattern without copying it.
    const std::span<const double> x(pattern.data(), header.N);
    const std::span<const double> t(pattern.data() + header.N, header.M);
    for (size_t p = 0; p < *P; ++p) {
        if (!patterns->next(std::span<double>(pattern))) {
            return stop(patterns->error() + "\n");
        }
        network.evaluate(x, y);
        // Patterns are numbered from 1 in the message, hence p + 1.
        if (auto finite = checkOutputs(y, p + 1, *patternPath); !finite) {
            return stop(finite.error());
        }
        sums.add(y, t);
    }
    // Per-output means over the P patterns; the total is checked for being finite before anything
    // is printed or written.
    std::vector<double> E = sums.means(*P);
    double total = totalError(E);
    if (auto finite = checkErrors(total, *patternPath); !finite) return stop(finite.error());

    for (int j = 0; j < header.M; ++j) std::printf("Error at Node %d :\t%f\n", j, E[j]);
    std::printf("The Total Error is %f:\t", total);
    std::fflush(stdout);

    // result.txt is created only after every pattern was read and all errors were found finite.
    auto report = OutputFile::create(scratchPath("result.txt"));
    if (!report) return stop("Can't open result.txt to write!\n");
    report->print("\n\n\tThe testing file name is: \t%s", patternPath->c_str());
    report->print("\n\n\tThe testing weights file name is: \t%s", weightsPath->c_str());
    report->print("\n\n\tNo. of inputs: \t%d", header.N);
    report->print("\n\n\tNo. of Hidden units: \t%d", header.Nh);
    report->print("\n\n\tNo. of outputs: \t%d", header.M);
    report->print("\n\n\t%s\n", header.algorithm.c_str());
    for (int j = 0; j < header.M; ++j) report->print("\n\tThe Error at Node[%d] is: \t%f", j, E[j]);
    report->print("\n\n\tThe total Error is: \t%f", total);
    if (auto closed = report->close(); !closed) return stop("\n" + closed.error() + "\n");

    // The -1 flag is written last, after the report is closed.
    if (!writeFlag(-1)) return stop(kCannotWriteFlag);
    return 0;
}

}  // namespace

int main() { return runTool("netscore", score); }
