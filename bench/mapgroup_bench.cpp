// mapgroup's self-organizing map, one iteration at a time (P = 100,000 patterns
// of D = 10 values, K = 50 centers), read from the scratch copy as the tool does,
// next to the plain loop over the same patterns held in memory.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support.h"
#include "cluster/som.h"

namespace {

using namespace tarnova;
using namespace tarnova::bench;
using namespace tarnova::cluster;

constexpr size_t kPatterns = 100000, kDimension = 10, kClusters = 50;
constexpr int kIterations = 3;

// One iteration written out plainly: nearest center by squared distance, then
// the winner and its neighbours within the radius move toward the pattern.
double plainIteration(std::vector<double>& centers, const std::vector<double>& data,
                      const SomSchedule& schedule, int iteration) {
    const size_t D = kDimension;
    double error = 0.0;
    for (size_t p = 0; p < kPatterns; ++p) {
        const double* x = &data[p * D];
        size_t winner = 0;
        double best = 0.0;
        for (size_t k = 0; k < kClusters; ++k) {
            double distance = 0.0;
            for (size_t a = 0; a < D; ++a) {
                const double d = x[a] - centers[k * D + a];
                distance += d * d;
            }
            if (k == 0 || distance < best) {
                best = distance;
                winner = k;
            }
        }
        error += best / double(kPatterns);
        const double t = double(uint64_t(iteration) * kPatterns + p);
        const double eta = schedule.rate(t);
        const long reach = long(std::floor(schedule.radius(t)));
        for (long j = std::max(0L, long(winner) - reach);
             j <= std::min(long(kClusters) - 1, long(winner) + reach); ++j) {
            double* w = &centers[size_t(j) * D];
            for (size_t a = 0; a < D; ++a) w[a] = w[a] + (x[a] - w[a]) * eta;
        }
    }
    return error;
}

}  // namespace

int main() {
    WorkFolder folder("mapgroup");
    UniformGenerator uniform(11, 12, 13);
    std::vector<double> data(kPatterns * kDimension);
    for (size_t p = 0; p < kPatterns; ++p) {
        // Five loose groups, so that the map has structure to find.
        const double shift = double(p % 5) * 2.0;
        for (size_t a = 0; a < kDimension; ++a)
            data[p * kDimension + a] = shift + (uniform.next() - 0.5) * (1.0 + double(a) * 0.1);
    }
    auto copy = need(ScratchCopy::create(folder.file("tempfile.tmp"), kDimension));
    for (size_t p = 0; p < kPatterns; ++p)
        need(copy.append(std::span<const double>(&data[p * kDimension], kDimension)));

    const std::vector<double> mean(kDimension, 4.0), sd(kDimension, 2.8);
    UniformGenerator draws = trainingGenerator();
    Centers centers = initialSomCenters(mean, sd, kClusters, draws);
    std::vector<double> plainCenters = centers.values;
    const SomSchedule schedule = somSchedule(kPatterns, kIterations);

    // Every iteration does the same work; the least time of them counts.
    std::vector<double> plainErrors, errors;
    double tPlain = 1e30, tLibrary = 1e30;
    for (int s = 0; s < kIterations; ++s) {
        tPlain =
            std::min(tPlain, cpuTimeOf([&] {
                         plainErrors.push_back(plainIteration(plainCenters, data, schedule, s));
                     }));
        tLibrary = std::min(tLibrary, cpuTimeOf([&] {
                                errors.push_back(need(somIteration(centers, copy, schedule, s)));
                            }));
    }
    const bool same = sameBits(plainCenters, centers.values) && sameBits(plainErrors, errors);
    printRow("mapgroup iteration, P = 100,000, D = 10, K = 50", tPlain * 1e3, tLibrary * 1e3, "ms",
             sameWhen(same));
    return same ? 0 : 1;
}
