// The covariance sum adds its vectors in groups; the result must be the plain
// loop's, element by element in vector order, whatever the count of vectors
// (full groups, a partial last group, fewer vectors than a group).
#include "klt/covariance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/random.h"

namespace tarnova::klt {
namespace {

TEST(CovarianceSum, GivesTheBitsOfThePlainLoopForAnyCountAndSize) {
    for (size_t n : {1u, 3u, 9u, 17u}) {
        for (size_t vectors : {1u, 7u, 8u, 13u, 24u}) {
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

}  // namespace
}  // namespace tarnova::klt
