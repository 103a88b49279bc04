// What eigvalues, eigxform and eigproject do first: read the job, gather the
// block's statistics and decompose its covariance, with the console lines all
// three print on the way.
#pragma once

#include <string>

#include "klt/eigen.h"
#include "klt/transform.h"

namespace tarnova::klt {

struct DecomposedBlock {
    std::string source;  // the pattern file
    ColumnBlock block;
    int dimension = 0;  // K; 0 for a job without one
    size_t patterns = 0;
    EigenDecomposition basis;
};

// Reads the pattern file, the column block and, when `withDimension`, K from the
// job file, clears the terminal, and decomposes the block read in `precision`.
// Stops the tool with a message on any failure.
DecomposedBlock decomposeJobBlock(Precision precision, bool withDimension);

}  // namespace tarnova::klt
