// eigrestore: the inverse transform of a forward-transformed file with a saved
// full-layout KLT matrix. Ends with -1 in the flag file.
#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/kltfile.h"

using namespace tarnova;
using namespace tarnova::klt;

int main() {
    return runTool("eigrestore", [] {
        auto job = require(JobFile::open(jobFilePath()));
        const std::string transformed = require(job.path("forward-transformed file path"));
        const std::string matrixFile = require(job.path("KLT matrix file path"));

        const KltMatrix matrix = require(readMatrixFile(matrixFile));
        require(restorePatterns(transformed, matrix, scratchPath(kReconstructionFileName)));
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
