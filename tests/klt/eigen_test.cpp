/*
 * Tests decomposeSymmetric on symmetric matrices stored row by row, checking eigenvalues, roots,
 * rank and eigenvector columns read through vector(i, k). Expected answers come from diagonal,
 * singular, negative, zero and random matrices, and the random case is compared against a cyclic
 * Jacobi reference built in this file. Because an eigenvector is fixed only up to sign, reference
 * columns are sign-aligned before comparing. Orthonormality of the columns is checked through
 * their pairwise dot products, and repeated calls on the same matrix must give identical bits.
 */
#include "klt/eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace tarnova::klt {
namespace {

using Matrix = std::vector<double>;

// A symmetric matrix from its upper triangle, mirrored so that it is exactly
// symmetric.
Matrix symmetric(size_t n, const std::function<double(size_t, size_t)>& upper) {
    // The lambda is called only for j >= i, and each value is written to both mirror positions, so
    // the result is exactly symmetric.
    Matrix a(n * n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j) a[i * n + j] = a[j * n + i] = upper(i, j);
    return a;
}

// Reference eigenvalues and eigenvectors by cyclic Jacobi rotations, a method
// that shares nothing with the solver under test.
struct Reference {
    std::vector<double> values;
    // Values are row-major n by n, so entry k of column i sits at i * n + k.
    Matrix vectors;  // column k is eigenvector k, values in decreasing order
};

// Takes the matrix by value because the rotations overwrite it; v starts as the identity and
// accumulates every rotation, so its columns end up as the eigenvectors.
Reference jacobi(Matrix a, size_t n) {
    Matrix v(n * n, 0.0);
    for (size_t i = 0; i < n; ++i) v[i * n + i] = 1.0;
    // Each sweep visits every pair p < q once; the loop stops after 100 sweeps, or earlier once
    // the squared upper off-diagonal entries sum below 1e-30.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (size_t p = 0; p < n; ++p)
            for (size_t q = p + 1; q < n; ++q) off += a[p * n + q] * a[p * n + q];
        if (off < 1e-30) break;
        for (size_t p = 0; p < n; ++p) {
            for (size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                // An off-diagonal entry that is already zero needs no rotation and would divide by
                // zero in theta.
                if (std::fabs(apq) < 1e-300) continue;
                // t is the smaller-magnitude tangent that zeroes a[p][q], which keeps the rotation
                // within 45 degrees. For example, equal diagonal entries give theta 0, t 1 and c =
                // s = 1/sqrt(2).
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                const double t =
                    (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Rotating columns and then rows forms J^T A J, which keeps a symmetric and
                // similar to the input, so its diagonal converges to the eigenvalues.
                for (size_t k = 0; k < n; ++k) {  // columns p and q
                    const double akp = a[k * n + p], akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (size_t k = 0; k < n; ++k) {  // rows p and q
                    const double apk = a[p * n + k], aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
                // v becomes v J, so column k of v keeps tracking the eigenvector of diagonal entry
                // k.
                for (size_t k = 0; k < n; ++k) {
                    const double vkp = v[k * n + p], vkq = v[k * n + q];
                    v[k * n + p] = c * vkp - s * vkq;
                    v[k * n + q] = s * vkp + c * vkq;
                }
            }
        }
    }
    // Indices are sorted by diagonal value, largest first, and each eigenvalue is copied together
    // with its matching column of v.
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = k;
    std::sort(order.begin(), order.end(),
              [&](size_t x, size_t y) { return a[x * n + x] > a[y * n + y]; });
    Reference ref{std::vector<double>(n), Matrix(n * n)};
    for (size_t k = 0; k < n; ++k) {
        ref.values[k] = a[order[k] * n + order[k]];
        for (size_t i = 0; i < n; ++i) ref.vectors[i * n + k] = v[i * n + order[k]];
    }
    return ref;
}

double columnDot(const EigenDecomposition& d, size_t k, size_t l) {
    double sum = 0.0;
    for (size_t i = 0; i < d.n; ++i) sum += d.vector(i, k) * d.vector(i, l);
    return sum;
}

// Requires V^T V to match the identity within 1e-9 at every entry, covering both unit length and
// pairwise orthogonality.
void expectOrthonormal(const EigenDecomposition& d) {
    for (size_t k = 0; k < d.n; ++k)
        for (size_t l = 0; l < d.n; ++l)
            EXPECT_NEAR(columnDot(d, k, l), k == l ? 1.0 : 0.0, 1e-9) << k << "," << l;
}

TEST(SymmetricEigenSolver, OneElementIsItsOwnEigenvalue) {
    // A 1 by 1 matrix has eigenvector 1 and root sqrt(2.5).
    auto d = decomposeSymmetric(Matrix{2.5}, 1);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->values[0], 2.5);
    EXPECT_EQ(d->vector(0, 0), 1.0);
    EXPECT_EQ(d->rank, 1u);
    EXPECT_DOUBLE_EQ(d->roots[0], std::sqrt(2.5));

    // The test expects an eigenvalue of 5e-10 to be set to exactly 0, left out of the rank, and
    // given a zero root.
    auto tiny = decomposeSymmetric(Matrix{5e-10}, 1);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->values[0], 0.0);
    EXPECT_EQ(tiny->rank, 0u);
    EXPECT_EQ(tiny->roots[0], 0.0);
}

TEST(SymmetricEigenSolver, DiagonalMatrixGivesDecreasingEntriesAndPositiveUnitAxes) {
    const std::vector<double> diagonal{1.0, 5.0, 3.0, 2.0};
    // The largest entry, 5, lies on axis 1, then 3 on axis 2, 2 on axis 3 and 1 on axis 0; each
    // axis must come out as +1, not -1.
    const size_t expectedAxis[] = {1, 2, 3, 0};
    auto d = decomposeSymmetric(
        symmetric(4, [&](size_t i, size_t j) { return i == j ? diagonal[i] : 0.0; }), 4);
    ASSERT_TRUE(d) << d.error();
    const double expected[] = {5.0, 3.0, 2.0, 1.0};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(d->values[k], expected[k], 1e-12);
        EXPECT_NEAR(d->roots[k], std::sqrt(expected[k]), 1e-12);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(d->vector(i, k), i == expectedAxis[k] ? 1.0 : 0.0, 1e-9) << i << "," << k;
    }
    EXPECT_EQ(d->rank, 4u);
}

TEST(SymmetricEigenSolver, DependentColumnGivesZeroLastEigenvalueAndLowerRank) {
    // Covariance of data whose third element is the sum of the first two.
    std::mt19937 random(7);
    std::normal_distribution<double> normal;
    const size_t n = 4, patterns = 200;
    std::vector<std::vector<double>> data(patterns);
    for (auto& x : data) {
        x = {normal(random), 2.0 * normal(random), 0.0, 0.5 * normal(random)};
        x[2] = x[0] + x[1];
    }
    std::vector<double> mean(n, 0.0);
    for (auto& x : data)
        for (size_t i = 0; i < n; ++i) mean[i] += x[i] / patterns;
    Matrix cov = symmetric(n, [&](size_t i, size_t j) {
        double s = 0.0;
        for (auto& x : data) s += (x[i] - mean[i]) * (x[j] - mean[j]);
        return s / patterns;
    });
    auto d = decomposeSymmetric(cov, n);
    ASSERT_TRUE(d) << d.error();
    // The zero eigenvalue drops the rank to n - 1 with an exact zero root, while every other
    // direction carries variance and keeps a root clear of zero.
    EXPECT_NEAR(d->values[n - 1], 0.0, 1e-9);
    EXPECT_EQ(d->rank, n - 1);
    EXPECT_EQ(d->roots[n - 1], 0.0);
    for (size_t k = 0; k + 1 < n; ++k) EXPECT_GT(d->roots[k], 0.1);
    expectOrthonormal(*d);
}

TEST(SymmetricEigenSolver, ZeroMatrixHasRankZeroAndStillAnOrthonormalBasis) {
    auto d = decomposeSymmetric(Matrix(9, 0.0), 3);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->rank, 0u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d->values[k], 0.0);
        EXPECT_EQ(d->roots[k], 0.0);
    }
    expectOrthonormal(*d);
}

TEST(SymmetricEigenSolver, AgreesWithJacobiRotationsOnARandomPositiveDefiniteMatrix) {
    const size_t n = 20;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Matrix b(n * n);
    for (double& v : b) v = uniform(random);
    Matrix a = symmetric(n, [&](size_t i, size_t j) {  // B^T B + I
        double s = i == j ? 1.0 : 0.0;
        for (size_t k = 0; k < n; ++k) s += b[k * n + i] * b[k * n + j];
        return s;
    });

    auto d = decomposeSymmetric(a, n);
    ASSERT_TRUE(d) << d.error();
    const Reference ref = jacobi(a, n);
    EXPECT_EQ(d->rank, n);
    for (size_t k = 0; k < n; ++k) {
        EXPECT_NEAR(d->values[k], ref.values[k], 1e-6) << k;
        double along = 0.0;
        for (size_t i = 0; i < n; ++i) along += d->vector(i, k) * ref.vectors[i * n + k];
        // The solver may return either sign of an eigenvector, so the sign of the dot product with
        // the reference decides whether to flip before comparing.
        const double flip = along < 0 ? -1.0 : 1.0;
        for (size_t i = 0; i < n; ++i)
            EXPECT_NEAR(flip * d->vector(i, k), ref.vectors[i * n + k], 1e-6) << i << "," << k;
    }
    expectOrthonormal(*d);
}

TEST(SymmetricEigenSolver, NegativeEigenvalueCountsInTheRankWithAZeroRoot) {
    // The test expects -3 ahead of 2, so the order is not by signed value. The negative value
    // counts in the rank and in negativeValues, and gets a zero root.
    auto d = decomposeSymmetric(Matrix{2.0, 0.0, 0.0, -3.0}, 2);
    ASSERT_TRUE(d) << d.error();
    EXPECT_NEAR(d->values[0], -3.0, 1e-12);
    EXPECT_NEAR(d->values[1], 2.0, 1e-12);
    EXPECT_EQ(d->rank, 2u);
    EXPECT_EQ(d->negativeValues, 1u);
    EXPECT_EQ(d->roots[0], 0.0);
    EXPECT_NEAR(d->roots[1], std::sqrt(2.0), 1e-12);
}

TEST(SymmetricEigenSolver, PowerIterationThatDoesNotConvergeInTimeIsAFailure) {
    // Ten products are the least the convergence test accepts.
    auto d = decomposeSymmetric(Matrix{4.0, 1.0, 1.0, 3.0}, 2, 5);
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find("has not converged after 5 steps"), std::string::npos) << d.error();
    // Without the step limit, the same matrix decomposes, so the failure above comes from the
    // limit alone.
    EXPECT_TRUE(decomposeSymmetric(Matrix{4.0, 1.0, 1.0, 3.0}, 2));
}

TEST(SymmetricEigenSolver, SameMatrixGivesTheSameBits) {
    // The Hilbert matrix is nearly singular; two calls on it must give identical values and
    // vectors, bit for bit.
    Matrix a = symmetric(6, [](size_t i, size_t j) { return 1.0 / double(i + j + 1); });
    auto first = decomposeSymmetric(a, 6);
    auto second = decomposeSymmetric(a, 6);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->values, second->values);
    EXPECT_EQ(first->vectors, second->vectors);
}

}  // namespace
}  // namespace tarnova::klt
