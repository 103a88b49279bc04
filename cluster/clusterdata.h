// The data a clustering run works on: the patterns as a raw scratch copy, the
// mean and standard deviation of each clustered element, and the principal axes
// of the clustered elements (for plotting the centers).
#pragma once

#include <filesystem>
#include <vector>

#include "cluster/clusterjob.h"
#include "cluster/scratchcopy.h"
#include "common/expected.h"
#include "common/patternsource.h"
#include "klt/eigen.h"

namespace tarnova::cluster {

struct ClusterData {
    ScratchCopy copy;               // every pattern: its D clustered values, then the E - D others
    std::vector<double> mean;       // D values
    std::vector<double> sd;         // sqrt(sum x^2 / P - mean^2), division by P
    klt::EigenDecomposition basis;  // of the D x D covariance, dominant axis first
};

// First pass: parses the pattern file into the scratch copy and sums the
// clustered elements; second pass over the copy: the covariance; then its
// eigenvectors. Fails on an unreadable file, no patterns, an incomplete last
// pattern, or values so large that their sums overflow.
Expected<ClusterData> loadClusterData(const ClusterJob& job,
                                      const std::filesystem::path& scratchFile);
// The same from patterns of any source (job.source names them in messages),
// copied into `copy`.
Expected<ClusterData> loadClusterData(const ClusterJob& job, PatternSource& patterns,
                                      ScratchCopy copy);

}  // namespace tarnova::cluster
