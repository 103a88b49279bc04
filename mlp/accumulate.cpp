#include "mlp/accumulate.h"

namespace tarnova::mlp {

// Each element takes its kGroup terms one after another, in pattern order; the
// loop over the group is unrolled, the loop along the row vectorised.
[[gnu::target_clones("avx512f", "avx2", "default")]] void addOuterLowerGroupRows(
    double* __restrict R, const double* __restrict X, size_t n, size_t rowBegin, size_t rowEnd) {
    for (size_t a = rowBegin; a < rowEnd; ++a) {
        double s[kGroup];
        for (size_t q = 0; q < kGroup; ++q) s[q] = X[q * n + a];
        double* row = R + a * n;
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

void mirrorLowerTriangle(std::vector<double>& R, size_t n) {
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < a; ++b) R[b * n + a] = R[a * n + b];
}

}  // namespace tarnova::mlp
