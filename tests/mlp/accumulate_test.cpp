/*
 * Checks that the grouped and register-blocked outer-product kernels give exactly the bits of
 * plain scalar loops. Each test builds pseudo-random rows, feeds them to a kernel and to a nested
 * loop in the same pattern order, and compares with EXPECT_EQ rather than a tolerance. The row
 * lengths are chosen so that vector bodies and scalar tails are both used.
 */
#include "mlp/accumulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarnova::mlp {
namespace {

// Linear congruential sequence: the top 24 bits of each state divided by 2^24 give [0, 1), which
// is shifted and scaled to [-1.85, 1.85); a fixed seed makes every run see the same values.
std::vector<double> values(size_t count, uint32_t seed) {
    std::vector<double> v(count);
    for (double& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = (double(seed >> 8) / double(1u << 24) - 0.5) * 3.7;
    }
    return v;
}

// The grouped kernels must give the bits of the plain loops, pattern after
// pattern, for any row length (vector bodies and scalar tails alike).
TEST(Accumulate, GroupsGiveTheBitsOfThePlainLoops) {
    for (size_t n : {1u, 3u, 7u, 21u}) {
        SCOPED_TRACE(n);
        // Three full groups of kGroup patterns of n values each, laid out one pattern after
        // another, so the kernels run more than once on the same sums.
        std::vector<double> X = values(3 * kGroup * n, 5 + uint32_t(n));
        std::vector<double> f = values(3 * kGroup, 9);
        std::vector<double> R(n * n, 0.0), Rplain(n * n, 0.0);
        std::vector<double> H(n * n, 0.0), Hplain(n * n, 0.0);
        for (size_t group = 0; group < 3; ++group) {
            const double* Xg = &X[group * kGroup * n];
            // Only the lower triangle of R is expected to be filled here; mirrorLowerTriangle
            // copies it up before R is compared with the full square of the plain loop.
            addOuterLowerGroup(R.data(), Xg, n);
            addWeightedOuterGroup(H.data(), &f[group * kGroup], 1, Xg, n);
            // The plain sums take the terms of a group pattern by pattern, in the order the
            // kernels must keep for the bits to match.
            for (size_t q = 0; q < kGroup; ++q) {
                const double* x = Xg + q * n;
                const double fq = f[group * kGroup + q];
                for (size_t a = 0; a < n; ++a) {
                    for (size_t b = 0; b < n; ++b) {
                        Rplain[a * n + b] += x[a] * x[b];
                        Hplain[a * n + b] += fq * x[a] * x[b];
                    }
                }
            }
        }
        mirrorLowerTriangle(R, n);
        for (size_t i = 0; i < n * n; ++i) {
            EXPECT_EQ(R[i], Rplain[i]) << i;
            EXPECT_EQ(H[i], Hplain[i]) << i;
        }
    }
}

// The register-blocked form over a run of patterns, with every row count left
// over after blocks of four and every column block width (n up to 50).
TEST(Accumulate, PatternRunsGiveTheBitsOfThePlainLoop) {
    for (size_t n : {1u, 2u, 3u, 8u, 9u, 21u, 25u, 50u}) {
        for (size_t count : {1u, 5u, 37u}) {
            SCOPED_TRACE(::testing::Message() << "n " << n << ", patterns " << count);
            // Pattern rows are padded to paddedLength(n) with zeros, and f is read with a stride
            // of 3, so only every third weight is used and a kernel that ignored either stride
            // would fail.
            const size_t stride = paddedLength(n), fStride = 3;
            std::vector<double> x = values(count * n, 11 + uint32_t(n));
            std::vector<double> f = values(count * fStride, 4);
            std::vector<double> X(count * stride, 0.0);
            for (size_t p = 0; p < count; ++p) std::copy_n(&x[p * n], n, &X[p * stride]);
            std::vector<double> H(n * stride, 0.0), Hplain(n * n, 0.0);
            addWeightedOuterPatterns(H.data(), n, stride, X.data(), f.data(), fStride, count);
            for (size_t p = 0; p < count; ++p)
                addWeightedOuter(Hplain.data(), f[p * fStride], &x[p * n], n);
            // H has stride columns per row, but only its first n are compared with the unpadded
            // plain result.
            for (size_t a = 0; a < n; ++a)
                for (size_t b = 0; b < n; ++b) EXPECT_EQ(H[a * stride + b], Hplain[a * n + b]);
        }
    }
}

}  // namespace
}  // namespace tarnova::mlp
