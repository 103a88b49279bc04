// eigxform: the KLT matrix (full layout) of a block of columns, the forward
// transform of every pattern onto the first K eigenvectors and its
// reconstruction, all in double precision. Ends with -1 in the flag file.
#include "common/flagfile.h"
#include "common/platform.h"
#include "common/tool.h"
#include "klt/kltfile.h"
#include "klt/toolstart.h"
#include "klt/transform.h"

using namespace tarnova;
using namespace tarnova::klt;

int main() {
    return runTool("eigxform", [] {
        const DecomposedBlock decomposed = decomposeJobBlock(Precision::Double, true);

        const KltHeader header{decomposed.source, decomposed.block, decomposed.dimension};
        require(writeMatrixFile(scratchPath(kMatrixFileName), header, decomposed.basis,
                                MatrixLayout::Full));
        auto coordinates = require(createEmptyForAppending(scratchPath(kForwardFileName)));
        auto reconstruction =
            require(createEmptyForAppending(scratchPath(kReconstructionFileName)));
        writeHeader(coordinates, header);
        writeHeader(reconstruction, header);
        require(transformPatterns(decomposed.source, decomposed.block, decomposed.basis,
                                  decomposed.dimension, Precision::Double, coordinates,
                                  &reconstruction));
        require(coordinates.close());
        require(reconstruction.close());
        requireFlagWritten(writeFlag(-1));
        return 0;
    });
}
