#include "cluster/som.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tarnova::cluster {

double SomSchedule::radius(double t) const { return 3.25 * std::exp(-t / radiusSteps); }

double SomSchedule::rate(double t) const { return 0.04 * std::exp(-t / rateSteps); }

SomSchedule somSchedule(size_t patterns, int iterations) {
    const uint64_t presentations = uint64_t(patterns) * uint64_t(iterations);
    return {double(std::max<uint64_t>(1, presentations / 10)),
            double(std::max<uint64_t>(1, presentations / 3))};
}

Centers initialSomCenters(const std::vector<double>& mean, const std::vector<double>& sd,
                          size_t clusters, UniformGenerator& uniform) {
    Centers centers(clusters, mean.size());
    for (size_t a = 0; a < mean.size(); ++a) {
        for (size_t k = 0; k < clusters; ++k) {
            const double draw = gaussian(uniform, 0.0, 1.0, kFullTwoPi);
            centers.center(k)[a] = draw * sd[a] + mean[a];
        }
    }
    return centers;
}

namespace {

// The centers held element by element: element a of center k at a*K + k, so
// that the distances to all centers are row updates across the centers.
std::vector<double> byElement(const Centers& centers) {
    const size_t K = centers.count, D = centers.dimension;
    std::vector<double> transposed(K * D);
    for (size_t k = 0; k < K; ++k)
        for (size_t a = 0; a < D; ++a) transposed[a * K + k] = centers.center(k)[a];
    return transposed;
}

// distances[k] = squared distance of x from center k. Each distance sums its
// elements in element order, exactly as squaredDistance does; only the loop
// across the centers is vectorised.
[[gnu::target_clones("avx512f", "avx2", "default")]] void distancesToAll(
    const double* __restrict transposed, const double* __restrict x, size_t K, size_t D,
    double* __restrict distances) {
    for (size_t k = 0; k < K; ++k) distances[k] = 0.0;
    for (size_t a = 0; a < D; ++a) {
        const double xa = x[a];
        const double* element = transposed + a * K;
        for (size_t k = 0; k < K; ++k) {
            const double d = xa - element[k];
            distances[k] += d * d;
        }
    }
}

// The first center with the least distance, the one the loop over the centers
// that replaces its best only when strictly nearer would find. Lane-wise minima
// first (a minimum does not depend on the order it is taken in), then the first
// center that has it. NaN never wins a comparison in that loop, so it is passed
// over here too, unless center 0 has it: nothing then replaces center 0.
size_t nearestOf(const double* distances, size_t K) {
    constexpr size_t kLanes = 8;
    if (std::isnan(distances[0])) return 0;
    double least[kLanes];
    for (double& value : least) value = std::numeric_limits<double>::infinity();
    size_t k = 0;
    for (; k + kLanes <= K; k += kLanes)
        for (size_t lane = 0; lane < kLanes; ++lane)
            least[lane] = distances[k + lane] < least[lane] ? distances[k + lane] : least[lane];
    double best = distances[0];
    for (double value : least) best = value < best ? value : best;
    for (; k < K; ++k) best = distances[k] < best ? distances[k] : best;
    size_t winner = 0;
    while (!(distances[winner] == best)) ++winner;
    return winner;
}

}  // namespace

Expected<double> somIteration(Centers& centers, ScratchCopy& data, const SomSchedule& schedule,
                              int iteration) {
    if (auto rewound = data.rewind(); !rewound) return Error{rewound.error()};
    const size_t P = data.patterns(), D = centers.dimension, K = centers.count;
    const double count = double(P);
    const long last = long(K) - 1;
    std::vector<double> transposed = byElement(centers), distances(K);
    uint64_t step = uint64_t(iteration) * P;
    double error = 0.0;
    for (auto x = data.next(); !x.empty(); x = data.next(), ++step) {
        distancesToAll(transposed.data(), x.data(), K, D, distances.data());
        const size_t winner = nearestOf(distances.data(), K);
        error += distances[winner] / count;
        const double t = double(step);
        const double eta = schedule.rate(t);
        // Index distances are whole numbers, so |j - c| <= r(t) means |j - c| <= floor(r(t)).
        const long reach = long(std::floor(schedule.radius(t)));
        const long from = std::max(0L, long(winner) - reach);
        const long to = std::min(last, long(winner) + reach);
        for (long j = from; j <= to; ++j) {
            double* w = centers.center(size_t(j));
            for (size_t a = 0; a < D; ++a) {
                w[a] = w[a] + (x[a] - w[a]) * eta;
                transposed[a * K + size_t(j)] = w[a];
            }
        }
    }
    if (data.failed()) return data.readError();
    return error;
}

}  // namespace tarnova::cluster
