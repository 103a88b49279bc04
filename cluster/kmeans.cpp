#include "cluster/kmeans.h"

#include <algorithm>
#include <limits>

#include "common/random.h"
#include "common/tool.h"

namespace tarnova::cluster {

namespace {

// Every center moves to the mean of its members. A center that no vector
// joined keeps its place: a mean of nothing would be NaN, and staying lets it
// win vectors again in a later iteration.
void moveToMeansKeepingEmptyClusters(Centers& centers, const std::vector<double>& sums,
                                     const std::vector<size_t>& members) {
    const size_t D = centers.dimension;
    for (size_t k = 0; k < centers.count; ++k) {
        if (members[k] == 0) continue;
        for (size_t a = 0; a < D; ++a) centers.center(k)[a] = sums[k * D + a] / double(members[k]);
    }
}

}  // namespace

namespace {

// The squared distance from `x` to the nearest of the first `count` centers.
double distanceToNearest(const Centers& centers, size_t count, const double* x) {
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < count; ++k)
        nearest = std::min(nearest, squaredDistance(centers.center(k), x, centers.dimension));
    return nearest;
}

}  // namespace

// Seeding in the manner of k-means++: the first center is a pattern drawn
// uniformly, each further one a pattern drawn with probability proportional to
// its squared distance from the nearest center chosen so far. A chosen pattern
// is at distance 0 from itself, so every center is a distinct vector, and
// well-separated groups almost always each receive one.
//
// The distances are computed afresh in two passes over the data for each new
// center (one for their total, one to find the draw) rather than kept, so that
// memory does not grow with the number of patterns.
Expected<Centers> initialKMeansCenters(ScratchCopy& data, size_t dimension, size_t clusters) {
    Centers centers(clusters, dimension);
    UniformGenerator uniform = trainingGenerator();
    const size_t P = data.patterns();
    auto first = data.patternAt(std::min(P - 1, size_t(uniform.next() * double(P))));
    if (!first) return Error{first.error()};
    std::copy_n(first->begin(), dimension, centers.center(0));

    for (size_t chosen = 1; chosen < clusters; ++chosen) {
        if (auto rewound = data.rewind(); !rewound) return Error{rewound.error()};
        double total = 0.0;
        for (auto x = data.next(); !x.empty(); x = data.next())
            total += distanceToNearest(centers, chosen, x.data());
        if (data.failed()) return data.readError();
        if (total == 0.0) {
            return Error{"The data holds only " + std::to_string(chosen) +
                         " distinct vectors in the elements to be clustered; " +
                         std::to_string(clusters) + " clusters need at least as many."};
        }
        const double target = uniform.next() * total;
        if (auto rewound = data.rewind(); !rewound) return Error{rewound.error()};
        double cumulative = 0.0;
        size_t pick = P;
        size_t p = 0;
        for (auto x = data.next(); !x.empty(); x = data.next(), ++p) {
            const double distance = distanceToNearest(centers, chosen, x.data());
            if (distance == 0.0) continue;
            pick = p;  // the last candidate, should rounding leave the target unreached
            cumulative += distance;
            if (cumulative > target) break;
        }
        if (data.failed()) return data.readError();
        auto pattern = data.patternAt(pick);
        if (!pattern) return Error{pattern.error()};
        std::copy_n(pattern->begin(), dimension, centers.center(chosen));
    }
    return centers;
}

Expected<KMeansStep> kmeansIteration(Centers& centers, ScratchCopy& data) {
    if (auto rewound = data.rewind(); !rewound) return Error{rewound.error()};
    const size_t D = centers.dimension;
    KMeansStep step;
    step.members.assign(centers.count, 0);
    std::vector<double> sums(centers.values.size(), 0.0);
    double total = 0.0;
    for (auto x = data.next(); !x.empty(); x = data.next()) {
        const auto [nearest, distance] = nearestCenter(centers, x.data());
        total += distance;
        ++step.members[nearest];
        double* sum = sums.data() + nearest * D;
        for (size_t a = 0; a < D; ++a) sum[a] += x[a];
    }
    if (data.failed()) return data.readError();
    step.mse = total / double(data.patterns());
    moveToMeansKeepingEmptyClusters(centers, sums, step.members);
    return step;
}

Status writeKMeansReport(const std::filesystem::path& file, const ClusterJob& job, size_t patterns,
                         const std::vector<double>& errors, const KMeansStep& last,
                         const Centers& centers) {
    auto out = OutputFile::create(file);
    if (!out) return Error{out.error()};
    out->print("K-Means Clustering of %s\n", job.source.c_str());
    out->print("Number of Elements per Vector: %d\n", job.valuesPerPattern);
    out->print("Number of Elements Clustered: %d\n", job.clustered);
    out->print("Number of Clusters: %d\n", job.clusters);
    out->print("Number of Iterations: %d\n", job.iterations);
    out->print("Number of Vectors: %zu\n\n", patterns);
    out->print("Iteration\tMSE\n");
    for (size_t s = 0; s < errors.size(); ++s) out->print("%zu\t%f\n", s + 1, errors[s]);
    out->print("\nCluster\tMembers\tCenter\n");
    for (size_t k = 0; k < centers.count; ++k) {
        out->print("%zu\t%zu\t", k + 1, last.members[k]);
        for (size_t a = 0; a < centers.dimension; ++a) out->print("%f\t", centers.center(k)[a]);
        out->print("\n");
    }
    return out->close();
}

}  // namespace tarnova::cluster
