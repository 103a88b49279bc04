// eigproject: the forward transform of every pattern onto the first K
// eigenvectors of its block's covariance, in single precision, without a matrix
// file or a reconstruction. Ends with -1 in the flag file.
#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/kltfile.h"
#include "klt/toolstart.h"
#include "klt/transform.h"

using namespace tarnova;
using namespace tarnova::klt;

int main() {
    return runTool("eigproject", [] {
        const DecomposedBlock decomposed = decomposeJobBlock(Precision::Single, true);

        auto coordinates = require(createEmptyForAppending(scratchPath(kForwardFileName)));
        writeHeader(coordinates, KltHeader{fileNameOf(decomposed.source), decomposed.block,
                                           decomposed.dimension});
        require(transformPatterns(decomposed.source, decomposed.block, decomposed.basis,
                                  decomposed.dimension, Precision::Single, coordinates, nullptr));
        require(coordinates.close());
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
