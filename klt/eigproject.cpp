// eigproject: the forward transform of every pattern onto the first K
// eigenvectors of its block's covariance, in single precision, without a matrix
// file or a reconstruction. Ends with -1 in the flag file.
#include <cstdio>

#include "common/flagfile.h"
#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/eigen.h"
#include "klt/kltfile.h"
#include "klt/transform.h"

using namespace tarnova;
using namespace tarnova::klt;

int main() {
    return runTool("eigproject", [] {
        auto job = require(JobFile::open(jobFilePath()));
        const std::string source = require(job.path("pattern file path"));
        const ColumnBlock block = require(readColumnBlock(job));
        const int dimension = require(readDimension(job, block));

        clearTerminal();
        const auto statistics = require(blockStatistics(source, block, Precision::Single));
        std::fputs(ignoredNumbersNote(statistics, source).c_str(), stdout);
        std::printf("%zu patterns, columns %d to %d, dimension %d.\n", statistics.patterns,
                    block.first, block.last, dimension);
        const auto basis = require(decomposeSymmetric(statistics.covariance, block.size()));
        std::fputs(negativeEigenvalueWarning(basis).c_str(), stdout);

        auto coordinates = require(createEmptyForAppending(scratchPath("resultxklt.txt")));
        writeHeader(coordinates, KltHeader{fileNameOf(source), block, dimension});
        require(transformPatterns(source, block, basis, dimension, Precision::Single, coordinates,
                                  nullptr));
        require(coordinates.close());
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
