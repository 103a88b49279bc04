// K-means clustering by Lloyd iterations over the first D values of each
// pattern: every vector joins its nearest center (ties to the lower number),
// then every center moves to the mean of its members. The error of an
// iteration is the mean over patterns of the squared distance to the center
// each joined, so it never increases from one iteration to the next.
#pragma once

#include <filesystem>
#include <vector>

#include "cluster/centers.h"
#include "cluster/clusterjob.h"
#include "cluster/scratchcopy.h"
#include "common/expected.h"

namespace tarnova::cluster {

// K distinct patterns as the first centers, picked with the toolkit's uniform
// generator from fixed seeds (3, 4009, 234), so every run starts alike. Fails
// when the data has fewer than K distinct vectors.
Expected<Centers> initialKMeansCenters(ScratchCopy& data, size_t dimension, size_t clusters);

struct KMeansStep {
    double mse = 0.0;
    std::vector<size_t> members;  // per center, the vectors that joined it
};

// One Lloyd iteration; the centers move to their members' means. A center that
// no vector joined keeps its place.
Expected<KMeansStep> kmeansIteration(Centers& centers, ScratchCopy& data);

// The report: the job, the error of every iteration, and per cluster its member
// count (from the last iteration) and its center.
Status writeKMeansReport(const std::filesystem::path& file, const ClusterJob& job, size_t patterns,
                         const std::vector<double>& errors, const KMeansStep& last,
                         const Centers& centers);

}  // namespace tarnova::cluster
