// The hot accumulations of the training passes.
//
// Each matrix element keeps its own sum in pattern order. The kernels vectorise
// across the elements of a row, and the grouped forms add kGroup patterns to a
// row loaded once, one pattern after the other, so their bits are those of
// kGroup calls of the one-pattern forms. The AVX-512 and AVX2 clones run the same
// arithmetic (the build never contracts into FMA).
#pragma once

#include <cstddef>
#include <vector>

namespace tarnova::mlp {

inline constexpr size_t kGroup = 8;

// Lower triangle of R += X X' (row a, columns 0 ... a), R n x n row-major.
void addOuterLower(double* R, const double* X, size_t n);
// The same for the kGroup patterns X + q*n, q = 0 ... kGroup-1, in order.
void addOuterLowerGroup(double* R, const double* X, size_t n);
// The same two for rows [rowBegin, rowEnd) only, so that threads can share R.
void addOuterLowerRows(double* R, const double* X, size_t n, size_t rowBegin, size_t rowEnd);
void addOuterLowerGroupRows(double* R, const double* X, size_t n, size_t rowBegin, size_t rowEnd);
// Copies the lower triangle onto the upper one: X_a X_b equals X_b X_a exactly.
void mirrorLowerTriangle(std::vector<double>& R, size_t n);

// H += (f x_a) x_b for every a, b. (f x_a) x_b and (f x_b) x_a may differ in the
// last bit, so the whole matrix is accumulated.
void addWeightedOuter(double* H, double f, const double* x, size_t n);
// The same for the kGroup patterns x + q*n with factors f[q*fStride], in order.
void addWeightedOuterGroup(double* H, const double* f, size_t fStride, const double* x, size_t n);

// Rows padded to whole vectors of eight doubles, for addWeightedOuterPatterns.
inline constexpr size_t kLanes = 8;
inline size_t paddedLength(size_t n) { return (n + kLanes - 1) / kLanes * kLanes; }

// H += (f_p x_p_a) x_p_b for every a, b and the `count` patterns p in order, as
// `count` calls of addWeightedOuter. H has n rows of `stride` doubles; x_p is
// at X + p * stride, zero beyond its n values, f_p at F[p * fStride]; stride is
// a multiple of kLanes. Blocks of four rows by up to 24 columns of H stay in
// registers for the whole run of patterns, so each x_p is loaded once per block.
void addWeightedOuterPatterns(double* H, size_t n, size_t stride, const double* X, const double* F,
                              size_t fStride, size_t count);

// row += s * x
inline void addScaled(double* row, double s, const double* x, size_t n) {
    for (size_t b = 0; b < n; ++b) row[b] += s * x[b];
}

}  // namespace tarnova::mlp
