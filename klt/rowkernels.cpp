#include "klt/rowkernels.h"

#include <algorithm>
#include <cstring>

#include "common/threads.h"

namespace tarnova::klt {

namespace {

// Eight doubles: one AVX-512 register, two AVX2 ones, four SSE2 ones.
typedef double Lanes __attribute__((vector_size(64)));
constexpr size_t kLanes = 8;

// w[k0 ... k0 + 8 Vectors) = A x for these outputs, held in registers while the
// rows of A stream past; each output still sums its terms in order of j.
template <size_t Vectors>
[[gnu::always_inline]] inline void multiplyColumnBlock(const double* __restrict a,
                                                       const double* __restrict x,
                                                       double* __restrict w, size_t n, size_t k0) {
    Lanes sum[Vectors];
    for (size_t v = 0; v < Vectors; ++v) sum[v] = Lanes{};  // +0.0, as the plain loop starts
    for (size_t j = 0; j < n; ++j) {
        const double* row = a + j * n + k0;
        const double xj = x[j];
#pragma GCC unroll 32
        for (size_t v = 0; v < Vectors; ++v) {
            Lanes terms;
            std::memcpy(&terms, row + v * kLanes, sizeof terms);
            sum[v] = sum[v] + terms * xj;
        }
    }
    std::memcpy(w + k0, sum, sizeof sum);
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void multiplyColumns(
    const double* __restrict a, const double* __restrict x, double* __restrict w, size_t n,
    size_t kBegin, size_t kEnd) {
    size_t k = kBegin;
    for (; k + 16 * kLanes <= kEnd; k += 16 * kLanes) multiplyColumnBlock<16>(a, x, w, n, k);
    if (k + 8 * kLanes <= kEnd) multiplyColumnBlock<8>(a, x, w, n, k), k += 8 * kLanes;
    if (k + 4 * kLanes <= kEnd) multiplyColumnBlock<4>(a, x, w, n, k), k += 4 * kLanes;
    if (k + 2 * kLanes <= kEnd) multiplyColumnBlock<2>(a, x, w, n, k), k += 2 * kLanes;
    if (k + kLanes <= kEnd) multiplyColumnBlock<1>(a, x, w, n, k), k += kLanes;
    if (k == kEnd) return;
    for (size_t i = k; i < kEnd; ++i) w[i] = 0.0;
    for (size_t j = 0; j < n; ++j) {
        const double xj = x[j];
        const double* row = a + j * n;
        for (size_t i = k; i < kEnd; ++i) w[i] += row[i] * xj;
    }
}

}  // namespace

void multiplySymmetric(const double* a, const double* x, double* w, size_t n) {
    const size_t parts = partsForWork(double(n) * double(n));
    if (parts == 1) return multiplyColumns(a, x, w, n, 0, n);
    runParts(parts, [&](size_t part) {
        auto [begin, end] = rangeOfPart(part, parts, n, RangeCost::Even);
        // Whole vectors for every thread but the last.
        auto onVector = [&](size_t k) { return k == n ? n : k / kLanes * kLanes; };
        multiplyColumns(a, x, w, n, onVector(begin), onVector(end));
    });
}

[[gnu::target_clones("avx512f", "avx2", "default")]] void subtractMultiple(
    double* __restrict w, double s, const double* __restrict v, size_t n) {
    for (size_t i = 0; i < n; ++i) w[i] -= s * v[i];
}

}  // namespace tarnova::klt
