/*
 * Accumulates outer products of pattern vectors into n x n row-major double matrices. The
 * lower-triangle sums R += X X' are completed by mirrorLowerTriangle once all patterns are in; the
 * weighted sums H += f x x' fill the whole matrix. The grouped and run forms add several patterns
 * per pass over a row or block, but each element still takes its terms one at a time in pattern
 * order.
 */
#include "mlp/accumulate.h"

#include <algorithm>
#include <cstring>

namespace tarnova::mlp {

// Each element takes its kGroup terms one after another, in pattern order; the
// loop over the group is unrolled, the loop along the row vectorised.
[[gnu::target_clones("avx512f", "avx2", "default")]] void addOuterLowerGroupRows(
    double* __restrict R, const double* __restrict X, size_t n, size_t rowBegin, size_t rowEnd) {
    for (size_t a = rowBegin; a < rowEnd; ++a) {
        double s[kGroup];
        // Pattern q of the group starts at X + q*n, so s gathers column a of each of the kGroup
        // patterns.
        for (size_t q = 0; q < kGroup; ++q) s[q] = X[q * n + a];
        double* row = R + a * n;
        // b stops at a, so only the lower triangle and the diagonal are written; the upper part
        // waits for mirrorLowerTriangle.
        for (size_t b = 0; b <= a; ++b) {
            double sum = row[b];
#pragma GCC unroll 8
            for (size_t q = 0; q < kGroup; ++q) sum = sum + s[q] * X[q * n + b];
            row[b] = sum;
        }
    }
}

void addOuterLowerGroup(double* R, const double* X, size_t n) {
    addOuterLowerGroupRows(R, X, n, 0, n);
}

void addOuterLower(double* R, const double* X, size_t n) { addOuterLowerRows(R, X, n, 0, n); }

// Rows are independent, so threads given disjoint row ranges never write the same element.
void addOuterLowerRows(double* R, const double* X, size_t n, size_t rowBegin, size_t rowEnd) {
    for (size_t a = rowBegin; a < rowEnd; ++a) {
        const double xa = X[a];
        double* row = R + a * n;
        for (size_t b = 0; b <= a; ++b) row[b] += xa * X[b];
    }
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void addWeightedOuterGroup(
    double* __restrict H, const double* f, size_t fStride, const double* __restrict x, size_t n) {
    double factor[kGroup];
    for (size_t q = 0; q < kGroup; ++q) factor[q] = f[q * fStride];
    for (size_t a = 0; a < n; ++a) {
        double s[kGroup];
        // f_q x_q[a] is formed before the multiplication by x_q[b], the same rounding order as
        // addWeightedOuter.
        for (size_t q = 0; q < kGroup; ++q) s[q] = factor[q] * x[q * n + a];
        double* row = H + a * n;
        for (size_t b = 0; b < n; ++b) {
            double sum = row[b];
#pragma GCC unroll 8
            for (size_t q = 0; q < kGroup; ++q) sum = sum + s[q] * x[q * n + b];
            row[b] = sum;
        }
    }
}

void addWeightedOuter(double* H, double f, const double* x, size_t n) {
    for (size_t a = 0; a < n; ++a) {
        const double s = f * x[a];
        double* row = H + a * n;
        for (size_t b = 0; b < n; ++b) row[b] += s * x[b];
    }
}

namespace {

typedef double Lanes __attribute__((vector_size(64)));

// Rows a0 ... a0+Rows-1, columns b0 ... b0 + 8 Vectors - 1 of H, over all patterns.
template <size_t Rows, size_t Vectors>
[[gnu::always_inline]] inline void weightedOuterBlock(double* __restrict H, size_t stride,
                                                      const double* __restrict X,
                                                      const double* __restrict F, size_t fStride,
                                                      size_t count, size_t a0, size_t b0) {
    // Starts from H's current values, so each element continues its existing sum.
    Lanes sum[Rows][Vectors];
    for (size_t r = 0; r < Rows; ++r)
        for (size_t v = 0; v < Vectors; ++v)
            std::memcpy(&sum[r][v], H + (a0 + r) * stride + b0 + v * kLanes, sizeof(Lanes));
    for (size_t p = 0; p < count; ++p) {
        const double* x = X + p * stride;
        const double f = F[p * fStride];
        Lanes xb[Vectors];
        for (size_t v = 0; v < Vectors; ++v)
            std::memcpy(&xb[v], x + b0 + v * kLanes, sizeof(Lanes));
#pragma GCC unroll 4
        for (size_t r = 0; r < Rows; ++r) {
            // Forms f x_a before the multiplication by x_b, matching addWeightedOuter.
            const double s = f * x[a0 + r];
#pragma GCC unroll 3
            for (size_t v = 0; v < Vectors; ++v) sum[r][v] = sum[r][v] + s * xb[v];
        }
    }
    for (size_t r = 0; r < Rows; ++r)
        for (size_t v = 0; v < Vectors; ++v)
            std::memcpy(H + (a0 + r) * stride + b0 + v * kLanes, &sum[r][v], sizeof(Lanes));
}

template <size_t Rows>
[[gnu::always_inline]] inline void weightedOuterRows(double* H, size_t stride, const double* X,
                                                     const double* F, size_t fStride, size_t count,
                                                     size_t a0) {
    size_t b0 = 0;
    // Blocks cover the whole padded stride. With stride 40, one 24-column block runs at b0 = 0 and
    // one 16-column block at b0 = 24.
    for (; b0 + 3 * kLanes <= stride; b0 += 3 * kLanes)
        weightedOuterBlock<Rows, 3>(H, stride, X, F, fStride, count, a0, b0);
    if (b0 + 2 * kLanes <= stride)
        weightedOuterBlock<Rows, 2>(H, stride, X, F, fStride, count, a0, b0);
    else if (b0 + kLanes <= stride)
        weightedOuterBlock<Rows, 1>(H, stride, X, F, fStride, count, a0, b0);
}

}  // namespace

[[gnu::target_clones("avx512f", "avx2", "default")]] void addWeightedOuterPatterns(
    double* H, size_t n, size_t stride, const double* X, const double* F, size_t fStride,
    size_t count) {
    // Runs of patterns short enough to stay in the first-level cache while every
    // block of H passes over them.
    constexpr size_t kRun = 128;
    // Each run passes over all of H before the next run starts, so the patterns still arrive in
    // order; a count of 300 gives runs of 128, 128 and 44.
    for (size_t first = 0; first < count; first += kRun) {
        const double* x = X + first * stride;
        const double* f = F + first * fStride;
        const size_t run = std::min(kRun, count - first);
        size_t a0 = 0;
        // Rows go four at a time and the switch takes a remainder of 1 to 3; n = 10 gives two
        // blocks of four, then case 2.
        for (; a0 + 4 <= n; a0 += 4) weightedOuterRows<4>(H, stride, x, f, fStride, run, a0);
        switch (n - a0) {
            case 3:
                weightedOuterRows<3>(H, stride, x, f, fStride, run, a0);
                break;
            case 2:
                weightedOuterRows<2>(H, stride, x, f, fStride, run, a0);
                break;
            case 1:
                weightedOuterRows<1>(H, stride, x, f, fStride, run, a0);
                break;
            default:
                break;
        }
    }
}

// Copies each (a, b) with b < a to (b, a) and leaves the diagonal; it must run after all
// accumulation into the lower part.
void mirrorLowerTriangle(std::vector<double>& R, size_t n) {
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < a; ++b) R[b * n + a] = R[a * n + b];
}

}  // namespace tarnova::mlp
