// Eigenvalues and eigenvectors of a real symmetric positive semi-definite matrix
// (in practice a covariance matrix), shared by the KLT tools and mapgroup.
//
// Method: for each eigenvector in turn, power iteration with the vectors already
// found deflated out of every iterate, then refinement of that pair by shifted
// inverse iteration on one LU factorization of A - lambda*I. The pairs come out in
// the order the power iteration finds them, the dominant one first; nothing is
// sorted afterwards. Everything is in double precision, and the order of every sum
// is fixed, so a run is repeatable bit for bit.
//
// Start vectors are drawn from StartVectorGenerator: eigenvector k discards k*n
// draws and then takes n more. The draws fix the sign of each eigenvector (all
// start components are non-negative).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "common/expected.h"

namespace tarnova::klt {

// Eigenvalues at or below this magnitude count as zero (rank, square roots).
inline constexpr double kZeroEigenvalue = 1e-9;

// Power iteration normally needs tens to thousands of products; it never ends
// for some matrices (two dominant eigenvalues of equal magnitude and opposite
// sign), so it gives up after this many.
inline constexpr int kPowerIterationCap = 1'000'000;
// Inverse iteration stops the run after this many steps on one pair.
inline constexpr int kInverseIterationCap = 2000;

struct EigenDecomposition {
    size_t n = 0;
    std::vector<double> values;   // e[k], k = 0 ... n-1
    std::vector<double> vectors;  // V row by row: V[i][k] = vectors[i*n + k]; column k unit length
    size_t rank = 0;              // eigenvalues with |e[k]| > 1e-9
    std::vector<double> roots;    // sqrt(e[k]) for k < rank, 0 beyond
    // Eigenvalues below -1e-9 (the matrix was not positive semi-definite); their
    // square roots are set to 0 rather than NaN.
    size_t negativeValues = 0;

    double vector(size_t i, size_t k) const { return vectors[i * n + k]; }
};

// Decomposes the n x n matrix `a`, given row by row. The matrix must be exactly
// symmetric (a[i][j] == a[j][i] bit for bit): products with it are formed from
// its rows, which then equal its columns. Fails when the power iteration does not
// converge within `powerIterationCap` products, or the inverse iteration within
// kInverseIterationCap steps.
Expected<EigenDecomposition> decomposeSymmetric(std::span<const double> a, size_t n,
                                                int powerIterationCap = kPowerIterationCap);

}  // namespace tarnova::klt
