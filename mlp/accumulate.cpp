#include "mlp/accumulate.h"

namespace tarnova::mlp {

static_assert(kGroup == 4, "the grouped kernels add four patterns");

[[gnu::target_clones("avx2", "default")]] void addOuterLowerGroup(double* R, const double* X,
                                                                  size_t n) {
    const double* X0 = X;
    const double* X1 = X + n;
    const double* X2 = X + 2 * n;
    const double* X3 = X + 3 * n;
    for (size_t a = 0; a < n; ++a) {
        const double s0 = X0[a], s1 = X1[a], s2 = X2[a], s3 = X3[a];
        double* row = R + a * n;
        for (size_t b = 0; b <= a; ++b)
            row[b] = row[b] + s0 * X0[b] + s1 * X1[b] + s2 * X2[b] + s3 * X3[b];
    }
}

void addOuterLower(double* R, const double* X, size_t n) {
    for (size_t a = 0; a < n; ++a) {
        const double xa = X[a];
        double* row = R + a * n;
        for (size_t b = 0; b <= a; ++b) row[b] += xa * X[b];
    }
}

[[gnu::target_clones("avx2", "default")]] void addWeightedOuterGroup(double* H, const double* f,
                                                                     size_t fStride,
                                                                     const double* x, size_t n) {
    const double* x0 = x;
    const double* x1 = x + n;
    const double* x2 = x + 2 * n;
    const double* x3 = x + 3 * n;
    const double f0 = f[0], f1 = f[fStride], f2 = f[2 * fStride], f3 = f[3 * fStride];
    for (size_t a = 0; a < n; ++a) {
        const double s0 = f0 * x0[a], s1 = f1 * x1[a], s2 = f2 * x2[a], s3 = f3 * x3[a];
        double* row = H + a * n;
        for (size_t b = 0; b < n; ++b)
            row[b] = row[b] + s0 * x0[b] + s1 * x1[b] + s2 * x2[b] + s3 * x3[b];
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
