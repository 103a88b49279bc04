#include "funclink/kernels.h"

#include <algorithm>
#include <cstring>

#include "common/threads.h"

namespace tarnova::funclink {

namespace {

// Four doubles in one vector register; loads and stores need no alignment.
typedef double Lanes __attribute__((vector_size(32)));

// By reference: passing a 32-byte vector by value would depend on the target.
inline void loadLanes(Lanes& lanes, const double* p) { std::memcpy(&lanes, p, sizeof lanes); }
inline void storeLanes(double* p, const Lanes& lanes) { std::memcpy(p, &lanes, sizeof lanes); }

}  // namespace

// Tiles of four rows by eight columns stay in registers while the patterns of the
// block are added to them one after another, so every element still receives its
// terms in pattern order; the part of each row next to the diagonal is done
// element by element.
__attribute__((target_clones("avx2", "default"))) void addOuterProductsToRows(
    double* __restrict R, size_t L, const double* __restrict terms, size_t count, size_t rowBegin,
    size_t rowEnd) {
    size_t a0 = rowBegin;
    for (; a0 + 4 <= rowEnd; a0 += 4) {
        double* __restrict r0 = R + a0 * L;
        double* __restrict r1 = r0 + L;
        double* __restrict r2 = r1 + L;
        double* __restrict r3 = r2 + L;
        size_t b0 = 0;
        for (; b0 + 8 <= a0 + 1; b0 += 8) {
            Lanes c00, c01, c10, c11, c20, c21, c30, c31;
            loadLanes(c00, r0 + b0), loadLanes(c01, r0 + b0 + 4);
            loadLanes(c10, r1 + b0), loadLanes(c11, r1 + b0 + 4);
            loadLanes(c20, r2 + b0), loadLanes(c21, r2 + b0 + 4);
            loadLanes(c30, r3 + b0), loadLanes(c31, r3 + b0 + 4);
            for (size_t q = 0; q < count; ++q) {
                const double* __restrict x = terms + q * L;
                Lanes low, high;
                loadLanes(low, x + b0), loadLanes(high, x + b0 + 4);
                const double s0 = x[a0], s1 = x[a0 + 1], s2 = x[a0 + 2], s3 = x[a0 + 3];
                c00 += s0 * low;
                c01 += s0 * high;
                c10 += s1 * low;
                c11 += s1 * high;
                c20 += s2 * low;
                c21 += s2 * high;
                c30 += s3 * low;
                c31 += s3 * high;
            }
            storeLanes(r0 + b0, c00), storeLanes(r0 + b0 + 4, c01);
            storeLanes(r1 + b0, c10), storeLanes(r1 + b0 + 4, c11);
            storeLanes(r2 + b0, c20), storeLanes(r2 + b0 + 4, c21);
            storeLanes(r3 + b0, c30), storeLanes(r3 + b0 + 4, c31);
        }
        for (size_t a = a0; a < a0 + 4; ++a) {
            double* __restrict row = R + a * L;
            for (size_t q = 0; q < count; ++q) {
                const double* __restrict x = terms + q * L;
                const double xa = x[a];
                for (size_t b = b0; b <= a; ++b) row[b] += xa * x[b];
            }
        }
    }
    for (; a0 < rowEnd; ++a0) {
        double* __restrict row = R + a0 * L;
        for (size_t q = 0; q < count; ++q) {
            const double* __restrict x = terms + q * L;
            const double xa = x[a0];
            for (size_t b = 0; b <= a0; ++b) row[b] += xa * x[b];
        }
    }
}

// Row updates (four rows at a time, added in their order) so that it vectorises
// across k without changing any sum; `width` outputs starting at column 0 of
// `R` and `out` (the caller offsets both), rows `stride` apart.
[[gnu::always_inline]] inline void multiplyColumnsByRows(const double* __restrict R, size_t L,
                                                         size_t stride, const double* __restrict v,
                                                         double* __restrict out, size_t width) {
    std::fill(out, out + width, 0.0);
    size_t j = 0;
    for (; j + 4 <= L; j += 4) {
        const double v0 = v[j], v1 = v[j + 1], v2 = v[j + 2], v3 = v[j + 3];
        const double* __restrict r0 = R + j * stride;
        const double* __restrict r1 = r0 + stride;
        const double* __restrict r2 = r1 + stride;
        const double* __restrict r3 = r2 + stride;
        for (size_t k = 0; k < width; ++k)
            out[k] = out[k] + v0 * r0[k] + v1 * r1[k] + v2 * r2[k] + v3 * r3[k];
    }
    for (; j < L; ++j) {
        const double vj = v[j];
        const double* __restrict row = R + j * stride;
        for (size_t k = 0; k < width; ++k) out[k] += vj * row[k];
    }
}

// The whole product on one thread: with the row length known to equal the
// width, this runs about 15 % faster than the general form.
__attribute__((target_clones("avx2", "default"))) void multiplyAllColumns(
    const double* __restrict R, size_t L, const double* __restrict v, double* __restrict out) {
    multiplyColumnsByRows(R, L, L, v, out, L);
}

__attribute__((target_clones("avx2", "default"))) void multiplySomeColumns(
    const double* __restrict R, size_t L, const double* __restrict v, double* __restrict out,
    size_t begin, size_t end) {
    multiplyColumnsByRows(R + begin, L, L, v, out + begin, end - begin);
}

namespace {

// A range boundary moved down to a multiple of `step`, so that every thread's
// rows or columns start on whole tiles and vectors; the last end stays.
size_t onStep(size_t boundary, size_t count, size_t step) {
    return boundary == count ? count : boundary / step * step;
}

}  // namespace

// The rows of R are shared among the threads by their lengths; each thread adds
// the patterns to its rows block after block, in pattern order.
void addOuterProducts(double* R, size_t L, const double* terms, size_t count) {
    const size_t parts = partsForWork(double(L) * double(L + 1) / 2.0 * double(count));
    runParts(parts, [&](size_t part) {
        auto [begin, end] = rangeOfPart(part, parts, L, RangeCost::LowerTriangle);
        begin = onStep(begin, L, 4), end = onStep(end, L, 4);
        for (size_t first = 0; first < count; first += kPatternBlock)
            addOuterProductsToRows(R, L, terms + first * L, std::min(kPatternBlock, count - first),
                                   begin, end);
    });
}

// Each thread computes a range of the outputs over all of R.
void multiplyByRows(const double* R, size_t L, const double* v, double* out) {
    const size_t parts = partsForWork(double(L) * double(L));
    if (parts == 1) return multiplyAllColumns(R, L, v, out);
    runParts(parts, [&](size_t part) {
        auto [begin, end] = rangeOfPart(part, parts, L, RangeCost::Even);
        multiplySomeColumns(R, L, v, out, onStep(begin, L, 8), onStep(end, L, 8));
    });
}

}  // namespace tarnova::funclink
