// polynet: trains a functional link network on a pattern file and writes its
// weights file, a short report and the end value -3.
//
// Job file: the pattern file, N, M and the degree d (1 to 3).
#include <unistd.h>

#include <cstdio>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/patterns.h"
#include "common/platform.h"
#include "common/random.h"
#include "common/tool.h"
#include "funclink/error.h"
#include "funclink/network.h"
#include "funclink/report.h"
#include "funclink/terms.h"
#include "funclink/training.h"

namespace {

using namespace tarnova;
using namespace tarnova::funclink;

struct TrainingJob {
    std::string patternFile;
    int inputs = 0;
    int outputs = 0;
    int degree = 0;
};

TrainingJob readJob() {
    JobFile job = require(JobFile::open(jobFilePath()));
    TrainingJob result;
    result.patternFile = require(job.path("path of the pattern file"));
    result.inputs = require(job.integer("number of inputs"));
    result.outputs = require(job.integer("number of outputs"));
    result.degree = require(job.integer("degree of the network"));
    require(checkNetworkSizes(result.inputs, result.outputs, result.degree,
                              "The job file " + job.name()));
    return result;
}

// Progress for someone watching a long solve in a terminal; a hidden run's
// console output stays exactly the one closing line.
SolveProgress terminalProgress(int outputs) {
    if (!::isatty(STDOUT_FILENO)) return {};
    return [outputs](int output) {
        std::printf("Solving for output %d of %d...\n", output + 1, outputs);
        std::fflush(stdout);
    };
}

}  // namespace

int main() {
    return runTool("polynet", [] {
        const TrainingJob job = readJob();
        const size_t terms = require(termCount(job.inputs, job.degree));
        require(checkTrainingMemory(job.inputs, job.outputs, job.degree, terms));
        PatternReader reader = require(PatternReader::open(
            job.patternFile, static_cast<size_t>(job.inputs) + job.outputs, Conversion::Single));

        const auto [network, totalError] =
            require(trainNetwork(reader, job.patternFile, job.inputs, job.outputs, job.degree,
                                 terms, terminalProgress(job.outputs)));

        require(writeWeightsFile(scratchPath("weights1.wts"), network));
        require(writeErrorReport(reportFilePath(), job.patternFile, job.degree, totalError));
        if (!writeFlagText("-3")) fail("Cannot write " + flagFilePath().string() + ".");
        std::printf("\n\nTraining complete !\n");
        return 0;
    });
}
