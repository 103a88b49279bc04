// netshrink: orders the hidden units of a trained MLP by Schmidt
// orthonormalisation, predicts the training error for 0 ... Nh hidden units, and
// writes the network reduced to the first w of them.
//
// Job file: training pattern file path, weights file path (both taken as
// written), w (-1 keeps all). Writes MSE_PR_Error.out (empty), result.txt,
// resultfordisplay.txt and resultprune.wts in the scratch directory and
// Energy_New.out in the current directory; the flag file gets "-10" when the
// weights belong to a pattern file of another name and "-1" at the end.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "mlp/evaluation.h"
#include "mlp/pruning.h"

namespace {

using namespace tarnova;
using namespace tarnova::mlp;

// netshrink's own failure texts, "<text>: <system's error text>" on the error
// output.
[[noreturn]] void failWithSystemError(const char* text, int error) {
    failWithText(FailureText::AsWrittenOnErrors,
                 std::string(text) + ": " + std::strerror(error) + "\n");
}

// Stops with netshrink's text for `file` when it cannot be opened in `mode`.
void requireOpenable(const fs::path& file, const char* mode, const char* text) {
    std::FILE* handle = std::fopen(file.c_str(), mode);
    if (!handle) failWithSystemError(text, errno);
    std::fclose(handle);
}

// An output file, or netshrink's text for it.
OutputFile createOrFail(const fs::path& file, const char* text) {
    auto created = OutputFile::create(file);
    if (!created) failWithSystemError(text, errno);
    return std::move(created).value();
}

const char* kStructureFileError = "Error reading Structure File!!";
const char* kPatternFileError = "Error reading Data Training input file";

void printNetworkErrors(const std::vector<double>& errors) {
    for (size_t j = 0; j < errors.size(); ++j) std::printf("Error[%zu] is : %f\n", j, errors[j]);
}

// Data or weights too large for single precision overflow; such numbers never
// reach a result file.
template <class Values>
void requireFinite(const Values& values, const std::string& what) {
    for (auto v : values) {
        if (!std::isfinite(v)) {
            fail(what +
                 " is not a finite number: the values of the data or of the weights are "
                 "too large for single precision.");
        }
    }
}

int shrink() {
    requireOpenable(jobFilePath(), "r", "Error reading Information File!!");
    JobFile job = require(JobFile::open(jobFilePath()));
    const std::string patternPath = require(job.text("training pattern file"));
    const std::string weightsPath = require(job.text("MLP weights file"));
    int keep = require(job.integer("number of hidden units to keep"));
    if (keep < -1) {
        fail("The job file " + jobFilePath().string() + " gives " + std::to_string(keep) +
             " as the number of hidden units to keep; it must be -1 (all) or at least 0.");
    }

    auto text = loadWeightsText(weightsPath);
    if (!text) failWithSystemError(kStructureFileError, errno ? errno : ENOENT);
    MlpHeader header = require(parseMlpHeader(*text, weightsPath));
    std::printf("\t (N = %d, Nh = %d, Nout = %d)\n", header.N, header.Nh, header.M);
    const std::string trainingName = fileNameOf(patternPath);
    std::printf("%s", trainingName.c_str());
    if (trainingName != header.trainingName) return refuse("-10");

    require(createOrFail(scratchPath("MSE_PR_Error.out"), "Error opening 'MSE_PR_Error.out' file. ")
                .close());
    std::printf("\nReading... %s", weightsPath.c_str());
    std::fflush(stdout);

    MlpWeights weights = require(parseMlpWeights(*text, weightsPath, WeightConversion::Single));
    SingleNetwork network = SingleNetwork::from(weights);

    requireOpenable(patternPath, "r", kPatternFileError);
    Correlations correlations = require(correlate(patternPath, network));
    requireFinite(correlations.errors, "The network's error on " + patternPath);
    requireFinite(correlations.R, "A correlation of the basis functions on " + patternPath);
    requireFinite(correlations.T2, "A mean square of the desired outputs of " + patternPath);
    printNetworkErrors(correlations.errors);

    OutputFile energyFile =
        createOrFail("Energy_New.out", "Error opening fileENER (in main) file. ");
    BasisOrdering ordering =
        require(orderBasisFunctions(correlations, header.N, header.Nh, header.M));
    for (int h = 0; h < header.Nh; ++h) {
        energyFile.print("%2d  %f\n", ordering.order[header.N + 1 + h], ordering.energies[h]);
    }
    require(energyFile.close());

    std::vector<double> predicted = predictedErrors(ordering, correlations);
    requireFinite(predicted, "A predicted error");
    printPredictedErrorTable(stdout, "\nPREDICTED ERROR (WITHOUT LINEAR DEPENDENT FUNCTIONS):\n", 8,
                             predicted, ordering);
    OutputFile report = createOrFail(reportFilePath(), "Error writing Output file 'result.txt'.");
    printPredictedErrorTable(report.get(),
                             "\n\n\n\n\nPREDICTED ERROR (WITHOUT LINEAR DEPENDENT FUNCTIONS):\n",
                             10, predicted, ordering);
    report.print(
        "------------------------------------------------------------------------------------");
    require(report.close());
    OutputFile plot =
        createOrFail(plotSeriesFilePath(), "Error writing Output file 'resultfordisplay.txt'.");
    for (double E : predicted) plot.print("%f\n", E);
    require(plot.close());

    if (keep == -1) keep = header.Nh;
    if (keep > header.Nh) {
        failWithText(FailureText::AsWrittenOnOutput,
                     "\n\n\n\n\t!!! THE NUMBER OF HIDDEN UNITS TO USE IS BIGGER THAN 'Nh' !!!\n\n");
    }

    std::printf("\n Original NN (%d hidden units) --->", header.Nh);
    std::printf("\t%f", totalError(correlations.errors));

    SingleNetwork pruned = prunedNetwork(ordering, network, keep);
    requireFinite(pruned.V, "An output weight of the pruned network");
    std::printf("\n New NN (%d hidden units) -------->", keep);
    requireOpenable(patternPath, "r", kPatternFileError);
    std::vector<double> prunedErrors = require(measureErrors(patternPath, pruned));
    requireFinite(prunedErrors, "The pruned network's error on " + patternPath);
    std::printf("\t%f", totalError(prunedErrors));
    std::fflush(stdout);

    OutputFile prunedFile = createOrFail(scratchPath("resultprune.wts"), kStructureFileError);
    printMlpWeights(prunedFile, asWeightsFile(pruned, trainingName));
    require(prunedFile.close());

    std::printf("\n");
    std::fflush(stdout);
    requireFlagWritten(writeFlagText("-1"));
    return 0;
}

}  // namespace

int main() { return runTool("netshrink", shrink); }
