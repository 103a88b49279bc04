// One SOM iteration against the plain loop written from its definition: the
// nearest center by squared distance (ties to the lower number), the error
// taken before the move, the winner and its neighbours moved toward the vector.
// The centers and the error must agree bit for bit.
#include "cluster/som.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/support/scratch.h"

namespace tarnova::cluster {
namespace {

using testing::ScratchTest;

double plainIteration(Centers& centers, const std::vector<double>& data, size_t P,
                      const SomSchedule& schedule, int iteration) {
    const size_t D = centers.dimension;
    double error = 0.0;
    for (size_t p = 0; p < P; ++p) {
        const double* x = &data[p * D];
        size_t winner = 0;
        double best = 0.0;
        for (size_t k = 0; k < centers.count; ++k) {
            double distance = 0.0;
            for (size_t a = 0; a < D; ++a) {
                const double d = x[a] - centers.center(k)[a];
                distance += d * d;
            }
            if (k == 0 || distance < best) {
                best = distance;
                winner = k;
            }
        }
        error += best / double(P);
        const double t = double(uint64_t(iteration) * P + p);
        const double eta = schedule.rate(t);
        const long reach = long(std::floor(schedule.radius(t)));
        for (long j = std::max(0L, long(winner) - reach);
             j <= std::min(long(centers.count) - 1, long(winner) + reach); ++j) {
            double* w = centers.center(size_t(j));
            for (size_t a = 0; a < D; ++a) w[a] = w[a] + (x[a] - w[a]) * eta;
        }
    }
    return error;
}

class SomIteration : public ScratchTest {};

TEST_F(SomIteration, GivesTheBitsOfThePlainLoop) {
    // Center counts around the vector widths; centers 0 and 1 start equal, so
    // that ties are decided too.
    for (size_t K : {1u, 2u, 7u, 13u, 50u}) {
        for (size_t D : {1u, 3u}) {
            SCOPED_TRACE(::testing::Message() << "K = " << K << ", D = " << D);
            const size_t P = 301;
            UniformGenerator uniform(4, int(K), int(D));
            std::vector<double> data(P * D);
            for (double& v : data) v = uniform.next() * 4.0 - 2.0;
            auto copy = ScratchCopy::create(scratch("copy.tmp"), D);
            ASSERT_TRUE(copy.ok()) << copy.error();
            for (size_t p = 0; p < P; ++p)
                ASSERT_TRUE(copy->append(std::span<const double>(&data[p * D], D)).ok());

            Centers centers(K, D);
            for (double& v : centers.values) v = uniform.next() - 0.5;
            if (K > 1) std::copy_n(centers.center(0), D, centers.center(1));
            Centers plain = centers;
            const SomSchedule schedule = somSchedule(P, 2);
            for (int s = 0; s < 2; ++s) {
                auto error = somIteration(centers, *copy, schedule, s);
                ASSERT_TRUE(error.ok()) << error.error();
                const double plainError = plainIteration(plain, data, P, schedule, s);
                EXPECT_EQ(0, std::memcmp(&*error, &plainError, sizeof(double)));
            }
            EXPECT_EQ(
                0, std::memcmp(centers.values.data(), plain.values.data(), K * D * sizeof(double)));
        }
    }
}

}  // namespace
}  // namespace tarnova::cluster
