/*
 * Maps each center to a plotting point on the data's first two principal axes.
 */
#include "cluster/centers.h"

namespace tarnova::cluster {

std::vector<std::pair<double, double>> projectCenters(const Centers& centers,
                                                      const klt::EigenDecomposition& basis) {
    // Sized to K and filled by index, so point k belongs to center k; with K 0 the result is
    // empty.
    std::vector<std::pair<double, double>> points(centers.count);
    for (size_t k = 0; k < centers.count; ++k) {
        const double* w = centers.center(k);
        double first = 0.0, second = 0.0;
        for (size_t a = 0; a < centers.dimension; ++a) {
            first += w[a] * basis.vector(a, 0);
            if (basis.n > 1) second += w[a] * basis.vector(a, 1);
        }
        points[k] = {first, second};
    }
    return points;
}

}  // namespace tarnova::cluster
