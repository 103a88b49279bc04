#include "klt/rowkernels.h"

namespace tarnova::klt {

[[gnu::target_clones("avx512f", "avx2", "default")]] void multiplySymmetric(
    const double* __restrict a, const double* __restrict x, double* __restrict w, size_t n) {
    for (size_t i = 0; i < n; ++i) w[i] = 0.0;
    for (size_t j = 0; j < n; ++j) {
        const double xj = x[j];
        const double* row = a + j * n;
        for (size_t i = 0; i < n; ++i) w[i] += row[i] * xj;
    }
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void subtractMultiple(
    double* __restrict w, double s, const double* __restrict v, size_t n) {
    for (size_t i = 0; i < n; ++i) w[i] -= s * v[i];
}

}  // namespace tarnova::klt
