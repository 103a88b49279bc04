// eigxform: the KLT matrix (full layout) of a block of columns, the forward
// transform of every pattern onto the first K eigenvectors and its
// reconstruction, all in double precision. Ends with -1 in the flag file.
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
    return runTool("eigxform", [] {
        auto job = require(JobFile::open(jobFilePath()));
        const std::string source = require(job.path("pattern file path"));
        const ColumnBlock block = require(readColumnBlock(job));
        const int dimension = require(readDimension(job, block));

        clearTerminal();
        const auto statistics = require(blockStatistics(source, block, Precision::Double));
        std::fputs(ignoredNumbersNote(statistics, source).c_str(), stdout);
        std::printf("%zu patterns, columns %d to %d, dimension %d.\n", statistics.patterns,
                    block.first, block.last, dimension);
        const auto basis = require(decomposeSymmetric(statistics.covariance, block.size()));
        std::fputs(negativeEigenvalueWarning(basis).c_str(), stdout);

        const KltHeader header{source, block, dimension};
        require(writeMatrixFile(scratchPath("kltmatrix.txt"), header, basis, MatrixLayout::Full));
        auto coordinates = require(createEmptyForAppending(scratchPath("resultxklt.txt")));
        auto reconstruction = require(createEmptyForAppending(scratchPath("resultxback.txt")));
        writeHeader(coordinates, header);
        writeHeader(reconstruction, header);
        require(transformPatterns(source, block, basis, dimension, Precision::Double, coordinates,
                                  &reconstruction));
        require(coordinates.close());
        require(reconstruction.close());
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
