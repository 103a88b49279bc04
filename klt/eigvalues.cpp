// eigvalues: the KLT matrix (short layout) and the singular values of a block of
// columns of a pattern file, read in single precision. Ends with -2 in the flag
// file.
#include <cstdio>

#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/kltfile.h"
#include "klt/toolstart.h"
#include "klt/transform.h"

using namespace tarnova;
using namespace tarnova::klt;

int main() {
    return runTool("eigvalues", [] {
        const DecomposedBlock decomposed = decomposeJobBlock(Precision::Single, false);
        std::printf("The rank = %3zu\n", decomposed.basis.rank);

        const KltHeader header{decomposed.source, decomposed.block};
        require(writeMatrixFile(scratchPath(kMatrixFileName), header, decomposed.basis,
                                MatrixLayout::Short));
        require(writeSingularValues(scratchPath("singular.txt"), decomposed.basis.roots));
        requireFlagWritten(writeFlagSpaced(-2));
        return 0;
    });
}
