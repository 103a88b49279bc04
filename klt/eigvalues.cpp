// eigvalues: the KLT matrix (short layout) and the singular values of a block of
// columns of a pattern file, read in single precision. Ends with -2 in the flag
// file.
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
    return runTool("eigvalues", [] {
        auto job = require(JobFile::open(jobFilePath()));
        const std::string source = require(job.path("pattern file path"));
        const ColumnBlock block = require(readColumnBlock(job));

        clearTerminal();
        const auto statistics = require(blockStatistics(source, block, Precision::Single));
        std::fputs(ignoredNumbersNote(statistics, source).c_str(), stdout);
        std::printf("%zu patterns, columns %d to %d.\n", statistics.patterns, block.first,
                    block.last);
        const auto basis = require(decomposeSymmetric(statistics.covariance, block.size()));
        std::fputs(negativeEigenvalueWarning(basis).c_str(), stdout);
        std::printf("The rank = %3zu\n", basis.rank);

        const KltHeader header{source, block};
        require(writeMatrixFile(scratchPath("kltmatrix.txt"), header, basis, MatrixLayout::Short));
        require(writeSingularValues(scratchPath("singular.txt"), basis.roots));
        requireFlagWritten(writeFlagSpaced(-2));
        return 0;
    });
}
