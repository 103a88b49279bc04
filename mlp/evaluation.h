// The steps that netscore and netapply share: the job, the weights, the pattern
// file and its counting pass, and running every pattern through the network.
//
// Failures carry the tools' console text: the fixed messages the tools have
// always printed where they apply, a full sentence ending in a line end where
// the data itself is refused.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/jobfile.h"
#include "common/patterns.h"
#include "mlp/network.h"
#include "mlp/weights_file.h"

namespace tarnova::mlp {

// The texts netscore and netapply print, exactly as written, when they cannot
// write the flag file or their report.
inline constexpr const char* kCannotWriteFlag = "Can't open Flag.txt to write!";
inline constexpr const char* kCannotWriteReport = "Can't open result.txt to write!\n";

Expected<JobFile> openEvaluationJob();

// How netscore and netapply start: 0 in the flag file, then the job's pattern
// file (`patternField` names it in messages) and weights file.
struct EvaluationJob {
    JobFile job;
    std::string patternPath;
    std::string weightsPath;
};
Expected<EvaluationJob> startEvaluation(const char* patternField);

// A job token; a job file that ends early is refused with a message naming the field.
Expected<std::string> evaluationPath(JobFile& job, const char* field);

// The weights file read with the text-to-number conversion.
Expected<MlpWeights> readEvaluationWeights(const std::string& path);

Expected<PatternReader> openTestingData(const std::string& path, size_t valuesPerPattern);

// The counting pass; a file without a complete pattern is refused.
Expected<size_t> countTestingPatterns(PatternReader& reader, const MlpHeader& header);

// Refuses outputs that overflowed (inputs or weights too large), so that no
// infinity or NaN reaches a report.
Status checkOutputs(std::span<const double> y, size_t pattern, const std::string& patternFile);

// Refuses errors that overflowed when squared or summed.
Status checkErrors(double total, const std::string& patternFile);

// Per-output squared errors, added pattern by pattern.
class ErrorSums {
  public:
    explicit ErrorSums(int outputs) : sums_(outputs, 0.0) {}
    void add(std::span<const double> y, std::span<const double> t) {
        for (size_t j = 0; j < sums_.size(); ++j) {
            double difference = t[j] - y[j];
            sums_[j] += difference * difference;
        }
    }
    // E_j = S_j / P.
    std::vector<double> means(size_t P) const;

  private:
    std::vector<double> sums_;
};

// E = sum of the E_j in output order, not divided by M.
double totalError(const std::vector<double>& perOutput);

// The errors netscore and netapply report: E_j over the P patterns and their
// total, refused (checkErrors) when the total is not finite.
struct OutputErrors {
    std::vector<double> E;
    double total = 0.0;
};
Expected<OutputErrors> outputErrors(const ErrorSums& sums, size_t P,
                                    const std::string& patternFile);
// The console lines "Error at Node j : ..." and the total.
void printOutputErrors(const OutputErrors& errors);
// The report's lines "The Error at Node[j] is: ..." and the total.
void printOutputErrors(OutputFile& report, const OutputErrors& errors);

}  // namespace tarnova::mlp
