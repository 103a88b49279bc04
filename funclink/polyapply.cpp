// polyapply: runs every pattern of a file through a functional link network and
// writes a table of inputs, predicted outputs and (when the data has them)
// desired outputs, followed by the total error; end value -1.
//
// Job file: the pattern file, the weights file, and 1 when every pattern carries
// M desired outputs after its N inputs (any other value: inputs only).
#include <cmath>
#include <cstdio>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/patterns.h"
#include "common/platform.h"
#include "common/tool.h"
#include "funclink/error.h"
#include "funclink/network.h"
#include "funclink/terms.h"

namespace {

using namespace tarnova;
using namespace tarnova::funclink;

// Filled by readJob in the job file's order; hasDesiredOutputs is true only when the indicator is
// exactly 1.
struct ProcessingJob {
    std::string patternFile;
    std::string weightsFile;
    bool hasDesiredOutputs = false;
};

// The three entries are read in order (pattern path, weights path, indicator), each unwrapped with
// require.
ProcessingJob readJob() {
    JobFile job = require(JobFile::open(jobFilePath()));
    ProcessingJob result;
    result.patternFile = require(job.path("path of the pattern file"));
    result.weightsFile = require(job.path("path of the weights file"));
    // Any value other than 1, such as 0 or 2, means the patterns hold inputs only.
    result.hasDesiredOutputs = require(job.integer("desired-output indicator")) == 1;
    return result;
}

// Values per pattern are N, plus M when desired outputs are present: N=3, M=2 gives 5 with desired
// outputs and 3 without. main calls this up to three times, and each call opens a fresh reader.
PatternReader openPatterns(const ProcessingJob& job, const Network& network) {
    size_t perPattern = static_cast<size_t>(network.inputs);
    if (job.hasDesiredOutputs) perPattern += static_cast<size_t>(network.outputs);
    return require(PatternReader::open(job.patternFile, perPattern, Conversion::TokenThenConvert));
}

void writeHeader(OutputFile& report, const ProcessingJob& job, const Network& network) {
    report.print("\n\n\n\t\tpolynet  Process  Program");
    report.print("\n\n\tTo be processed File Name:%s\t\t\t", job.patternFile.c_str());
    report.print("\n\n\tWeights File Name:\t%s", job.weightsFile.c_str());
    report.print("\n\n\tNo of Inputs:\t%d", network.inputs);
    report.print("\n\n\tNo of Outputs:\t%d", network.outputs);
    report.print(job.hasDesiredOutputs ? "\n\n\tThis data has desired output.\n"
                                       : "\n\n\tThis data do not has desired output.\n");
    report.print(
        "\n\n\tThe following is the format of the result:\n\tPatterns, Input(s), "
        "Predict Output(s), Actual Output(s) if it has. \n\n");
}

// One line per pattern: its number (from 1), the inputs, the predicted outputs
// and, when the data has them, the desired outputs.
void writePatternLines(OutputFile& report, PatternReader& reader, size_t patterns,
                       const Network& network) {
    // The pattern buffer holds reader.valuesPerPattern() values, so the elements past index N are
    // the desired outputs.
    const size_t N = static_cast<size_t>(network.inputs);
    std::vector<double> pattern(reader.valuesPerPattern()), terms(network.terms),
        outputs(static_cast<size_t>(network.outputs));
    // k runs from 1 to the count taken in main's earlier counting pass. If next fails sooner, the
    // error is the reader's own when it reports one, and otherwise the file is taken to have
    // shrunk since it was counted.
    for (size_t k = 1; k <= patterns; ++k) {
        if (!reader.next(std::span<double>(pattern))) {
            if (reader.failed()) fail(reader.error());
            fail("The pattern file " + reader.fileName() + " changed while it was processed.");
        }
        // Only the first N values are expanded, so desired outputs never enter the terms.
        expandTerms<double>(std::span<const double>(pattern).first(N), network.degree, terms);
        predict<double>(network, terms, outputs);
        for (double output : outputs) {
            // A non-finite predicted output stops the run and names pattern k.
            if (!std::isfinite(output)) {
                fail("Pattern " + std::to_string(k) + " of " + reader.fileName() +
                     " gives an output too large to represent.");
            }
        }
        report.print("\t%zu", k);
        for (size_t j = 0; j < N; ++j) report.print("\t%f", pattern[j]);
        for (double output : outputs) report.print("\t%f", output);
        // This loop does nothing without desired outputs, because pattern.size() then equals N.
        for (size_t j = N; j < pattern.size(); ++j) report.print("\t%f", pattern[j]);
        report.print("\n");
    }
}

}  // namespace

int main() {
    return runTool("polyapply", [] {
        const ProcessingJob job = readJob();
        const Network network = require(readWeightsFile(job.weightsFile));

        // This reader only counts patterns. The count must be non-zero, and it then bounds the
        // per-pattern loop.
        const size_t patterns = require(openPatterns(job, network).countPatterns());
        if (patterns == 0) {
            fail("The pattern file " + job.patternFile + " holds no complete pattern.");
        }

        // The report file is created only after the count check has passed.
        auto opened = OutputFile::create(reportFilePath());
        if (!opened) fail("Can't open result.txt to write! (" + opened.error() + ")");
        OutputFile report = std::move(*opened);
        writeHeader(report, job, network);
        {
            PatternReader reader = openPatterns(job, network);
            writePatternLines(report, reader, patterns, network);
        }
        // A third pass over the file computes the total error in double precision, and only when
        // the data carries desired outputs.
        if (job.hasDesiredOutputs) {
            PatternReader reader = openPatterns(job, network);
            const double totalError = require(meanSquaredError<double>(reader, network));
            report.print("\n\n\tThe total Error is: \t%f", totalError);
        }
        require(report.close());
        // The end value -1 is written only after the report has been closed successfully.
        if (!writeFlagText("-1")) fail("Cannot write " + flagFilePath().string() + ".");
        std::printf("\n\nTraining complete !\n");
        return 0;
    });
}
