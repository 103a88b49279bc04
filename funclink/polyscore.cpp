// polyscore: the total mean squared error of a functional link network on a
// pattern file with desired outputs; writes a three-line report and the end value
// -1.
//
// Job file: the pattern file, then the weights file (N, M and d come from it).
#include <cstdio>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/patterns.h"
#include "common/platform.h"
#include "common/tool.h"
#include "funclink/error.h"
#include "funclink/network.h"
#include "funclink/report.h"

int main() {
    using namespace tarnova;
    using namespace tarnova::funclink;
    return runTool("polyscore", [] {
        JobFile job = require(JobFile::open(jobFilePath()));
        const std::string patternFile = require(job.path("path of the pattern file"));
        const std::string weightsFile = require(job.path("path of the weights file"));

        const Network network = require(readWeightsFile(weightsFile));
        PatternReader reader = require(
            PatternReader::open(patternFile, static_cast<size_t>(network.inputs) + network.outputs,
                                Conversion::Single));
        const double totalError = require(meanSquaredError<float>(reader, network));

        require(writeErrorReport(reportFilePath(), patternFile, network.degree, totalError));
        if (!writeFlagText("-1")) fail("Cannot write " + flagFilePath().string() + ".");
        std::printf("\n\nTraining complete !\n");
        return 0;
    });
}
