#include "cluster/som.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

Expected<double> somIteration(Centers& centers, ScratchCopy& data, const SomSchedule& schedule,
                              int iteration) {
    if (auto rewound = data.rewind(); !rewound) return Error{rewound.error()};
    const size_t P = data.patterns(), D = centers.dimension;
    const double count = double(P);
    const long last = long(centers.count) - 1;
    uint64_t step = uint64_t(iteration) * P;
    double error = 0.0;
    for (auto x = data.next(); !x.empty(); x = data.next(), ++step) {
        const auto [winner, distance] = nearestCenter(centers, x.data());
        error += distance / count;
        const double t = double(step);
        const double eta = schedule.rate(t);
        // Index distances are whole numbers, so |j - c| <= r(t) means |j - c| <= floor(r(t)).
        const long reach = long(std::floor(schedule.radius(t)));
        const long from = std::max(0L, long(winner) - reach);
        const long to = std::min(last, long(winner) + reach);
        for (long j = from; j <= to; ++j) {
            double* w = centers.center(size_t(j));
            for (size_t a = 0; a < D; ++a) w[a] = w[a] + (x[a] - w[a]) * eta;
        }
    }
    if (data.failed()) return data.readError();
    return error;
}

}  // namespace tarnova::cluster
