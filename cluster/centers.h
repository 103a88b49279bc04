// Cluster centers and what every clustering tool asks of them: the nearest
// center of a vector, and the centers' coordinates along the data's first two
// principal axes for plotting.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "klt/eigen.h"

namespace tarnova::cluster {

struct Centers {
    size_t count = 0;            // K
    size_t dimension = 0;        // D
    std::vector<double> values;  // center k is values[k*D ... k*D + D - 1]

    Centers() = default;
    Centers(size_t k, size_t d) : count(k), dimension(d), values(k * d, 0.0) {}
    double* center(size_t k) { return values.data() + k * dimension; }
    const double* center(size_t k) const { return values.data() + k * dimension; }
};

// Squared Euclidean distance over the D clustered elements, summed in element
// order.
template <class T>
double squaredDistance(const double* center, const T* x, size_t dimension) {
    double sum = 0.0;
    for (size_t a = 0; a < dimension; ++a) {
        const double d = double(x[a]) - center[a];
        sum += d * d;
    }
    return sum;
}

// The nearest center of x and its squared distance. A later center replaces the
// best only when strictly nearer, so ties go to the lowest number.
template <class T>
std::pair<size_t, double> nearestCenter(const Centers& centers, const T* x) {
    size_t best = 0;
    double bestDistance = squaredDistance(centers.center(0), x, centers.dimension);
    for (size_t k = 1; k < centers.count; ++k) {
        const double distance = squaredDistance(centers.center(k), x, centers.dimension);
        if (distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return {best, bestDistance};
}

// Per center, sum over a of center[a] * V[a][j] for the first two eigenvectors
// (the mean is not subtracted). With one element there is no second axis; its
// coordinate is 0.
std::vector<std::pair<double, double>> projectCenters(const Centers& centers,
                                                      const klt::EigenDecomposition& basis);

}  // namespace tarnova::cluster
