// Self-organising-map clustering of the normalised inputs, and the removal of
// clusters that end without members.
//
// The map is one-dimensional over cluster indices: a pattern moves its winner
// and every cluster whose index lies within h + 1 of the winner's, where the
// width h shrinks from K/100 (so below 100 clusters only the winner and its two
// index neighbours move). Twenty epochs over the residual file; the member
// counts are those of the last epoch.
#pragma once

#include <functional>
#include <vector>

#include "common/expected.h"
#include "pln/residualfile.h"
#include "pln/variant.h"

namespace tarnova::pln {

struct Clusters {
    int N = 0;
    int count = 0;                // clusters in use (slots 0 .. count-1)
    std::vector<double> centers;  // capacity x N, in normalised-input space
    std::vector<size_t> members;  // capacity

    double* center(int k) { return centers.data() + size_t(k) * size_t(N); }
    const double* center(int k) const { return centers.data() + size_t(k) * size_t(N); }
};

// What the clustering tells as it goes; the tools print it on their console.
struct ClusteringObserver {
    std::function<void(double error)> afterEpoch;  // the epoch's mean winner distance
    std::function<void(int slot)> emptyClusterRemoved;
};

// K Gaussian starting centers drawn input by input (the generator seeded afresh).
Clusters startingCenters(int N, int K);

// One SOM epoch schedule and update per pattern; see the header comment. Every
// epoch ends with observer.afterEpoch.
Expected<Clusters> somClustering(ResidualFile& residual, size_t Nv, int N, int K,
                                 const std::vector<double>& w,
                                 const ClusteringObserver& observer = {});

// Recounts the members by assigning every pattern to its nearest center (the
// network's own rule), for the tools that take the counts from the final centers.
Status countMembersByAssignment(ResidualFile& residual, size_t Nv, Clusters& clusters,
                                const std::vector<double>& w);

// Removes every cluster without members: the last cluster moves into the hole and
// the slot is examined again. Each removal is told to observer.emptyClusterRemoved.
void removeEmptyClusters(Clusters& clusters, const ClusteringObserver& observer = {});

// The clustering stage of a training tool: SOM clustering, the member counts
// the tool goes by (the SOM's last epoch, or a pass assigning every pattern to
// its nearest center), and the removal of the clusters left empty. The SOM's
// epochs reach the observer only in the tools whose variant reports them.
Expected<Clusters> clusterForModules(ResidualFile& residual, size_t Nv, int N, int K,
                                     const std::vector<double>& w, const ToolVariant& variant,
                                     const ClusteringObserver& observer);

}  // namespace tarnova::pln
