/*
 * Starts an evaluation for netscore and netapply: writes 0 to the flag file, then reads the job's
 * pattern and weights paths, the weights and the pattern count. Per pattern, the tools check that
 * the outputs are finite and add squared errors in ErrorSums. The per-output and total errors are
 * then printed to the console or to the report. Each failure becomes an Error carrying the exact
 * text the tool prints.
 */
#include "mlp/evaluation.h"

#include <cmath>
#include <cstdio>

#include "common/flagfile.h"
#include "common/platform.h"

namespace tarnova::mlp {

Expected<JobFile> openEvaluationJob() {
    auto job = JobFile::open(jobFilePath());
    if (!job) return Error{"Can't open Information file to read!"};
    return job;
}

Expected<std::string> evaluationPath(JobFile& job, const char* field) {
    auto path = job.path(field);
    // The job file's own message gets the trailing line end that the console texts use.
    if (!path) return Error{path.error() + "\n"};
    return path;
}

Expected<EvaluationJob> startEvaluation(const char* patternField) {
    // The flag is written before any other step, so it already holds 0 when a later step fails.
    if (!writeFlag(0)) return Error{kCannotWriteFlag};
    auto job = openEvaluationJob();
    if (!job) return Error{job.error()};
    auto patternPath = evaluationPath(*job, patternField);
    if (!patternPath) return Error{patternPath.error()};
    auto weightsPath = evaluationPath(*job, "MLP weights file");
    if (!weightsPath) return Error{weightsPath.error()};
    return EvaluationJob{std::move(*job), std::move(*patternPath), std::move(*weightsPath)};
}

Expected<MlpWeights> readEvaluationWeights(const std::string& path) {
    auto text = loadWeightsText(path);
    if (!text) return Error{"Can't open Weights File!\n"};
    auto weights = parseMlpWeights(*text, path, WeightConversion::TokenThenConvert);
    if (!weights) return Error{weights.error() + "\n"};
    return weights;
}

Expected<PatternReader> openTestingData(const std::string& path, size_t valuesPerPattern) {
    auto reader = PatternReader::open(path, valuesPerPattern, Conversion::TokenThenConvert);
    if (!reader) return Error{"Can't open testing data!"};
    return reader;
}

Expected<size_t> countTestingPatterns(PatternReader& reader, const MlpHeader& header) {
    auto P = reader.countPatterns();
    if (!P) return Error{P.error() + "\n"};
    // A count of zero would make every mean in ErrorSums::means a division by zero. It is refused
    // here with the layout the reader was opened with.
    if (*P == 0) {
        return Error{"The pattern file " + reader.fileName() + " holds no complete pattern of " +
                     std::to_string(reader.valuesPerPattern()) + " numbers (the network has " +
                     std::to_string(header.N) + " inputs and " + std::to_string(header.M) +
                     " outputs); there is nothing to evaluate.\n"};
    }
    return P;
}

Status checkOutputs(std::span<const double> y, size_t pattern, const std::string& patternFile) {
    for (size_t j = 0; j < y.size(); ++j) {
        // j and pattern are reported zero-based, as counted by the callers' loops.
        if (!std::isfinite(y[j])) {
            return Error{"\nThe network's output " + std::to_string(j) + " for pattern " +
                         std::to_string(pattern) + " of " + patternFile +
                         " is not a finite number: the inputs or the weights are too large.\n"};
        }
    }
    return success();
}

Status checkErrors(double total, const std::string& patternFile) {
    // Only the total needs checking: every E_j is a non-negative mean of squares, so any infinite
    // or NaN E_j makes the sum infinite or NaN too.
    if (std::isfinite(total)) return success();
    return Error{"\nThe errors on " + patternFile +
                 " are not a finite number: the desired outputs are too large to be squared.\n"};
}

std::vector<double> ErrorSums::means(size_t P) const {
    std::vector<double> E;
    // For example, sums {2, 4} over P = 4 give {0.5, 1}, and totalError then gives 1.5.
    for (double S : sums_) E.push_back(S / double(P));
    return E;
}

double totalError(const std::vector<double>& perOutput) {
    double E = 0.0;
    for (double Ej : perOutput) E += Ej;
    return E;
}

Expected<OutputErrors> outputErrors(const ErrorSums& sums, size_t P,
                                    const std::string& patternFile) {
    OutputErrors errors;
    errors.E = sums.means(P);
    errors.total = totalError(errors.E);
    if (auto finite = checkErrors(errors.total, patternFile); !finite) return Error{finite.error()};
    return errors;
}

void printOutputErrors(const OutputErrors& errors) {
    for (size_t j = 0; j < errors.E.size(); ++j)
        std::printf("Error at Node %zu :\t%f\n", j, errors.E[j]);
    // The total line ends in a tab with no line end. stdout is flushed so the line shows before
    // whatever the tool prints next.
    std::printf("The Total Error is %f:\t", errors.total);
    std::fflush(stdout);
}

void printOutputErrors(OutputFile& report, const OutputErrors& errors) {
    for (size_t j = 0; j < errors.E.size(); ++j)
        report.print("\n\tThe Error at Node[%zu] is: \t%f", j, errors.E[j]);
    report.print("\n\n\tThe total Error is: \t%f", errors.total);
}

}  // namespace tarnova::mlp
