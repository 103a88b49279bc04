/*
 * Clusters normalised inputs with a one-dimensional self-organising map. Gaussian starting centers
 * are moved pattern by pattern as the residual file is streamed for twenty epochs. A cluster's
 * member counts come either from the last epoch or from a separate nearest-module pass. Clusters
 * left empty are then compacted away. clusterForModules fixes that order, and the Clusters struct
 * carries the centers, counts and the count in use through every step.
 */
#include "pln/som.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/random.h"
#include "pln/network.h"

namespace tarnova::pln {

namespace {

constexpr int kEpochs = 20;

// The winner of the SOM: smallest sqrt(sum (z-c) w (z-c)), the lowest index
// winning a tie. Starting from infinity gives every pattern a winner.
int somWinner(const double* z, const Clusters& clusters, const std::vector<double>& w,
              double& distance) {
    int winner = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < clusters.count; ++k) {
        const double* c = clusters.center(k);
        double sum = 0.0;
        for (int i = 0; i < clusters.N; ++i) {
            const double difference = z[i] - c[i];
            // Each input's squared difference is scaled by its distance weight w[i].
            sum += difference * w[size_t(i)] * difference;
        }
        const double d = std::sqrt(sum);
        // The strict < keeps the earlier index on ties.
        if (d < best) {
            best = d;
            winner = k;
        }
    }
    distance = best;
    return winner;
}

}  // namespace

Clusters startingCenters(int N, int K) {
    Clusters clusters;
    clusters.N = N;
    clusters.count = K;
    clusters.centers.resize(size_t(K) * size_t(N));
    clusters.members.assign(size_t(K), 0);
    UniformGenerator uniform = plnGenerator();
    // The input loop is outside and the cluster loop inside, so successive deviates fill input i
    // of every center before input i+1. Swapping the loops would hand the same deviates to
    // different centers.
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < K; ++k)
            clusters.center(k)[i] = gaussian(uniform, 0.0, 1.0, kStoredTwoPi);
    return clusters;
}

Expected<Clusters> somClustering(ResidualFile& residual, size_t Nv, int N, int K,
                                 const std::vector<double>& w, const ClusteringObserver& observer) {
    Clusters clusters = startingCenters(N, K);
    // T counts every presentation of the twenty epochs. The width decays with time constant T/10
    // and the rate with T/3. Example: Nv = 1000 and K = 10 give T = 20000, width0 = 0.1 and rate0
    // = 0.01, and at t = 2000 the width is 0.1/e, about 0.037.
    const double T = 20.0 * double(Nv);
    const double widthTime = T / 10.0;
    const double rateTime = T / 3.0;
    const double width0 = double(K) / 100.0;
    const double rate0 = double(K) / double(Nv);

    for (int epoch = 0; epoch < kEpochs; ++epoch) {
        // Counts restart every epoch, so the ones returned are those of the last epoch.
        std::fill(clusters.members.begin(), clusters.members.end(), 0);
        double error = 0.0;
        size_t p = 0;
        auto read = residual.forEach(Nv, [&](const double* z) {
            // t is the global presentation number, epoch*Nv + p, which assumes forEach visits each
            // pattern once and in order.
            const double t = double(size_t(epoch) * Nv + p++);
            const double width = std::exp(-t / widthTime) * width0;
            const double rate = std::exp(-t / rateTime) * rate0;
            double distance = 0.0;
            const int winner = somWinner(z, clusters, w, distance);
            ++clusters.members[size_t(winner)];
            // Summed over Nv patterns, this gives the epoch's mean winner distance.
            error = error + distance / double(Nv);
            for (int n = 0; n < K; ++n) {
                // A width below 1 makes the limit below 2, so only the winner and the indices next
                // to it move. Example: a width of 0.037 lets distance 1 pass, since 1 > 1.037 is
                // false, while distance 2 is skipped.
                if (double(std::abs(winner - n)) > width + 1.0) continue;
                double* c = clusters.center(n);
                for (int i = 0; i < N; ++i) c[i] = c[i] + (z[i] - c[i]) * rate;
            }
        });
        // A failed read discards the partly trained centers.
        if (!read) return Error{read.error()};
        if (observer.afterEpoch) observer.afterEpoch(error);
    }
    return clusters;
}

Status countMembersByAssignment(ResidualFile& residual, size_t Nv, Clusters& clusters,
                                const std::vector<double>& w) {
    std::fill(clusters.members.begin(), clusters.members.end(), 0);
    return residual.forEach(Nv, [&](const double* z) {
        // Uses the network's nearestModule with the same distance weights, so the counts match how
        // a trained network routes patterns.
        const int a =
            nearestModule(z, clusters.centers.data(), w.data(), clusters.count, clusters.N);
        ++clusters.members[size_t(a)];
    });
}

// The centers vector is never shrunk; only count falls. Example: counts {0,5,0} copy slot 2 into 0
// (still empty), then slot 1 into 0, leaving count 1 with 5 members. Slot 0 is reported twice, so
// the slot reported is the position after earlier moves.
void removeEmptyClusters(Clusters& clusters, const ClusteringObserver& observer) {
    int c = 0;
    while (c < clusters.count) {
        if (clusters.members[size_t(c)] != 0) {
            ++c;
            continue;
        }
        if (observer.emptyClusterRemoved) observer.emptyClusterRemoved(c);
        const int last = clusters.count - 1;
        std::copy_n(clusters.center(last), clusters.N, clusters.center(c));
        clusters.members[size_t(c)] = clusters.members[size_t(last)];
        --clusters.count;
    }
}

Expected<Clusters> clusterForModules(ResidualFile& residual, size_t Nv, int N, int K,
                                     const std::vector<double>& w, const ToolVariant& variant,
                                     const ClusteringObserver& observer) {
    // A copy, so that silencing the epoch lines leaves the removal notice in place.
    ClusteringObserver som = observer;
    if (!variant.printSomEpochs) som.afterEpoch = nullptr;
    auto clusters = somClustering(residual, Nv, N, K, w, som);
    if (!clusters) return clusters;
    // The recount comes before removal, so emptiness is judged by the counts the tool uses.
    if (variant.countMembersByAssignment) {
        if (auto counted = countMembersByAssignment(residual, Nv, *clusters, w); !counted)
            return Error{counted.error()};
    }
    removeEmptyClusters(*clusters, observer);
    return clusters;
}

}  // namespace tarnova::pln
