// The vectorised sums of the KLT tools against the plain loops, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/random.h"
#include "klt/covariance.h"
#include "klt/rowkernels.h"

namespace tarnova::klt {
namespace {

// The covariance sum adds its vectors in groups; each element must still take
// its terms vector after vector, whatever the count (full groups, a partial last
// group, fewer vectors than a group).
TEST(CovarianceSum, GivesTheBitsOfThePlainLoopForAnyCountAndSize) {
    for (size_t n : {1u, 3u, 9u, 17u, 120u}) {
        for (size_t vectors : {1u, 7u, 8u, 13u, 24u, 64u, 130u}) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", vectors = " << vectors);
            UniformGenerator uniform(3, int(n), int(vectors));
            std::vector<float> x(vectors * n);
            for (float& v : x) v = float(uniform.next() * 6.0 - 2.5);
            std::vector<double> mean(n);
            for (double& m : mean) m = uniform.next() - 0.5;

            std::vector<double> plain(n * n, 0.0), d(n);
            for (size_t p = 0; p < vectors; ++p) {
                for (size_t i = 0; i < n; ++i) d[i] = double(x[p * n + i]) - mean[i];
                for (size_t i = 0; i < n; ++i)
                    for (size_t j = i; j < n; ++j) plain[i * n + j] += d[i] * d[j];
            }
            for (size_t i = 0; i < n; ++i)
                for (size_t j = i; j < n; ++j)
                    plain[i * n + j] = plain[j * n + i] = plain[i * n + j] / double(vectors);

            CovarianceSum sum(mean);
            for (size_t p = 0; p < vectors; ++p) sum.add(std::span<const float>(&x[p * n], n));
            auto result = sum.finish(vectors, "test data");
            ASSERT_TRUE(result.ok()) << result.error();
            EXPECT_EQ(0, std::memcmp(result->data(), plain.data(), n * n * sizeof(double)));
        }
    }
}

// Row sizes around the vector widths, so that bodies and tails are both used.
TEST(EigenRowKernels, GiveTheBitsOfThePlainLoops) {
    for (size_t n : {1u, 2u, 5u, 8u, 13u, 31u, 200u, 263u}) {
        SCOPED_TRACE(n);
        UniformGenerator uniform(9, int(n), 4);
        std::vector<double> a(n * n), x(n), v(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j <= i; ++j)
                a[i * n + j] = a[j * n + i] = uniform.next() * 2.0 - 1.0;
        for (size_t i = 0; i < n; ++i) {
            x[i] = uniform.next() - 0.5;
            v[i] = uniform.next() * 3.0;
        }

        std::vector<double> plain(n), w(n);
        for (size_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (size_t j = 0; j < n; ++j) sum += a[i * n + j] * x[j];
            plain[i] = sum;
        }
        multiplySymmetric(a.data(), x.data(), w.data(), n);
        EXPECT_EQ(0, std::memcmp(w.data(), plain.data(), n * sizeof(double)));

        const double s = 0.37;
        for (size_t i = 0; i < n; ++i) plain[i] = plain[i] - s * v[i];
        subtractMultiple(w.data(), s, v.data(), n);
        EXPECT_EQ(0, std::memcmp(w.data(), plain.data(), n * sizeof(double)));
    }
}

}  // namespace
}  // namespace tarnova::klt
