/*
 * Runs the opening that eigvalues, eigxform and eigproject share. It reads the job file and checks
 * the column block, and K when asked. It then makes two passes over the pattern file for the
 * block's means and covariance, prints the pattern count with any leftover note, and decomposes
 * the covariance. Every step goes through require, so a returned DecomposedBlock has all its
 * fields filled.
 */
#include "klt/toolstart.h"

#include <cstdio>

#include "common/jobfile.h"
#include "common/platform.h"
#include "common/tool.h"

namespace tarnova::klt {

DecomposedBlock decomposeJobBlock(Precision precision, bool withDimension) {
    auto job = require(JobFile::open(jobFilePath()));
    DecomposedBlock decomposed;
    decomposed.source = require(job.path("pattern file path"));
    decomposed.block = require(readColumnBlock(job));
    if (withDimension) decomposed.dimension = require(readDimension(job, decomposed.block));

    // The terminal is cleared only after the job file has been read and checked.
    clearTerminal();
    const auto statistics =
        require(blockStatistics(decomposed.source, decomposed.block, precision));
    decomposed.patterns = statistics.patterns;
    std::fputs(ignoredNumbersNote(statistics, decomposed.source).c_str(), stdout);
    std::printf("%zu patterns, columns %d to %d", statistics.patterns, decomposed.block.first,
                decomposed.block.last);
    if (withDimension) std::printf(", dimension %d", decomposed.dimension);
    std::printf(".\n");
    decomposed.basis = require(decomposeSymmetric(statistics.covariance, decomposed.block.size()));
    std::fputs(negativeEigenvalueWarning(decomposed.basis).c_str(), stdout);
    return decomposed;
}

}  // namespace tarnova::klt
