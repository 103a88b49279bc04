/*
 * Evaluates a piecewise linear network for one pattern. dotAugmented applies one row of N weights
 * plus a bias, normalise builds the normalised inputs, and nearestModule picks the module with the
 * smallest weightedDistance. applyNetwork chains these steps, taking the global part from the raw
 * inputs before it normalises them.
 */
#include "pln/network.h"

#include <limits>

namespace tarnova::pln {

double dotAugmented(const double* weights, const double* augmented, int N) {
    double sum = 0.0;
    // Reads N+1 entries of both arrays, so both must include the bias slot.
    for (int i = 0; i <= N; ++i) sum += weights[i] * augmented[i];
    return sum;
}

double weightedDistance(const double* z, const double* center, const double* w, int N) {
    double D = 0.0;
    for (int i = 0; i < N; ++i) {
        const double difference = z[i] - center[i];
        D += difference * difference * w[i];
    }
    return D;
}

int nearestModule(const double* z, const double* centers, const double* w, int count, int N,
                  double* distance) {
    int nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < count; ++k) {
        const double D = weightedDistance(z, centers + size_t(k) * size_t(N), w, N);
        // For example, distances 2.0, 1.5, 1.5 give module 2. A NaN distance never wins. With
        // count 0 the result is module 0 and the distance is infinity.
        if (D <= best) {
            best = D;
            nearest = k;
        }
    }
    if (distance) *distance = best;
    return nearest;
}

void normalise(const PlnNetwork& network, const double* x, double* z) {
    for (int i = 0; i < network.N; ++i) z[i] = (x[i] - network.mu[i]) / network.sigma[i];
    z[network.N] = 1.0;
}

int applyNetwork(const PlnNetwork& network, const double* x, double* z, double* y) {
    for (int m = 0; m < network.M; ++m) y[m] = dotAugmented(network.globalRow(m), x, network.N);
    normalise(network, x, z);
    const int a = nearestModule(z, network.centers.data(), network.w.data(), network.K, network.N);
    for (int m = 0; m < network.M; ++m)
        y[m] = y[m] + dotAugmented(network.moduleRow(a, m), z, network.N);
    return a;
}

}  // namespace tarnova::pln
