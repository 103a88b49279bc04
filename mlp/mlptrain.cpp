// mlptrain: trains an MLP by OWO-HWO on a pattern file.
//
// Job file: pattern file path, N, M, Nh (at most 10), number of iterations.
// Writes result.txt, resultfordisplay.txt and result.wts in the scratch
// directory; the flag file carries the iteration just finished and "-1 " at the
// end. Exit status: 0 done, 1 refused, 2 pattern or staging file cannot be
// opened, 4 weights file cannot be opened, 333 no memory for the training object.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "mlp/training.h"

namespace {

using namespace tarnova;
using namespace tarnova::mlp;

constexpr int kMostHiddenUnits = 10;
constexpr const char* kStagingFileName = "TempTrainingData.tmp";

struct TrainingJob {
    std::string patternPath;
    int N = 0, M = 0, Nh = 0, iterations = 0;
};

TrainingJob readJob() {
    auto job = require(JobFile::open(jobFilePath()));
    TrainingJob training;
    training.patternPath = require(job.path("training pattern file"));
    training.N = require(job.integer("number of inputs N"));
    training.M = require(job.integer("number of outputs M"));
    training.Nh = require(job.integer("number of hidden units Nh"));
    training.iterations = require(job.integer("number of iterations"));
    return training;
}

void checkSizes(const TrainingJob& job) {
    auto below = [&](const char* what, int value, int minimum) {
        if (value < minimum) {
            fail(std::string("The job file ") + jobFilePath().string() + " gives " +
                 std::to_string(value) + " as the " + what + "; it must be at least " +
                 std::to_string(minimum) + ".");
        }
    };
    below("number of inputs N", job.N, 1);
    below("number of outputs M", job.M, 1);
    below("number of hidden units Nh", job.Nh, 0);
    below("number of iterations", job.iterations, 0);
    if (int64_t(job.N) + job.M + job.Nh + 1 > INT_MAX) {
        fail("The job file " + jobFilePath().string() +
             " asks for more inputs and outputs (N = " + std::to_string(job.N) +
             ", M = " + std::to_string(job.M) + ") than this tool can hold.");
    }
}

// Stops with "Error: Cannot open <name>", the tool's own text, and `status`.
[[noreturn]] void cannotOpen(const std::string& name, int status) {
    failWithText(FailureText::AsWrittenOnErrors, "Error: Cannot open " + name + "\n", status);
}

[[noreturn]] void noMemoryForNetwork() {
    failWithText(FailureText::AsWrittenOnOutput,
                 "Error: No memory for user-created object 'HWOMLP'!!\n", 333);
}

int train() {
    TrainingJob job = readJob();
    if (job.Nh > kMostHiddenUnits) return refuse("-99");
    checkSizes(job);

    OutputFile report = require(OutputFile::create(reportFilePath()));
    OutputFile plot = require(OutputFile::create(plotSeriesFilePath()));

    // A pattern of K numbers takes at least 2K - 1 characters; a file too short for
    // one is refused before buffers for such patterns are allocated.
    const uint64_t K = uint64_t(job.N) + uint64_t(job.M);
    std::error_code sizeError;
    uintmax_t bytes = fs::file_size(job.patternPath, sizeError);
    if (!sizeError && bytes < 2 * K - 1)
        fail(noCompletePattern(job.patternPath, job.N, job.M).message);

    auto patterns = PatternReader::open(job.patternPath, K, Conversion::Double);
    if (!patterns) cannotOpen(job.patternPath, 2);
    auto staging = StagingFile::create(kStagingFileName, K);
    if (!staging) cannotOpen(kStagingFileName, 2);
    fs::path weightsPath = scratchPath("result.wts");
    auto weightsFile = OutputFile::create(weightsPath, "w+");
    if (!weightsFile) cannotOpen(weightsPath.string(), 4);

    std::optional<HWOMLP> network;
    try {
        network.emplace(job.N, job.Nh, job.M, std::move(*patterns), std::move(*staging),
                        std::move(*weightsFile));
    } catch (const std::bad_alloc&) {
        noMemoryForNetwork();
    } catch (const std::length_error&) {
        noMemoryForNetwork();
    }
    require(network->countPatterns());

    UniformGenerator uniform = trainingGenerator();
    TrainingObserver observer;
    observer.afterInitialisation = [&](double E) {
        std::cout << "MSE/#patterns right after weights initialization:" << std::endl
                  << E << std::endl;
        report.print("\n%s\n\n", job.patternPath.c_str());
        report.print("Number of patterns: %zu\n\n", network->patternCount());
        report.print("Iteration:\t\t\tMSE:\n\n");
        return success();
    };
    observer.afterFirstOwo = [&](double E) {
        std::cout << "MSE/#patterns right after OWO:" << std::endl << E << std::endl;
        return success();
    };
    observer.afterIteration = [&](const IterationResult& result) {
        if (result.accepted) {
            std::cout << "Loopcount:  " << std::endl
                      << result.iteration << std::endl
                      << "MSE/#patterns after OWO: " << std::endl
                      << result.error << std::endl;
        } else {
            std::cout << "MSE/#patterns after OWO:" << std::endl << result.error << std::endl;
        }
        report.print("%d\t\t\t\t%f\n", result.iteration, result.error);
        plot.print("%f\n", result.error);
        if (result.iteration < job.iterations) requireFlagWritten(writeFlag(result.iteration));
        return success();
    };
    require(trainOwoHwo(*network, uniform, job.iterations, observer));

    require(network->writeWeights(fileNameOf(job.patternPath)));
    require(report.close());
    require(plot.close());
    requireFlagWritten(writeFlagSpaced(-1));
    // The results are complete and announced; a staging file left behind is
    // only worth a warning (the next run truncates it).
    if (auto removed = network->removeStagingFile(); !removed) {
        std::fprintf(stderr, "mlptrain: %s\n", removed.error().c_str());
    }
    std::cout << "\n\n\nTraining complete!\n\n" << std::flush;
    return 0;
}

}  // namespace

int main() { return runTool("mlptrain", train, {.needsScratch = true, .outOfMemoryStatus = 333}); }
