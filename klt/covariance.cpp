/*
 * Sums the upper triangle of the covariance from the deviations that CovarianceSum::add holds,
 * splitting its rows into parts run on threads, then divides and mirrors it in finish.
 * addHeldDeviations empties the held block whenever add fills it, and once more at the start of
 * finish.
 */
#include "klt/covariance.h"

#include <algorithm>
#include <cmath>

#include "common/threads.h"

namespace tarnova::klt {

namespace {

// sum[i][j] += d_q[i] d_q[j] for j >= i and rows [rowBegin, rowEnd), for the
// `count` deviations d_q in order.
[[gnu::target_clones("avx512f", "avx2", "default")]] void addUpperTriangle(
    double* __restrict sum, const double* __restrict d, size_t count, size_t n, size_t rowBegin,
    size_t rowEnd) {
    for (size_t i = rowBegin; i < rowEnd; ++i) {
        double* row = sum + i * n;
        // A full group adds its eight terms to row[j] in q order in one pass over j. A shorter
        // group, the tail when held_ is not a multiple of kGroup, goes one vector at a time and
        // adds the same terms in the same order.
        if (count == CovarianceSum::kGroup) {
            double s[CovarianceSum::kGroup];
            for (size_t q = 0; q < CovarianceSum::kGroup; ++q) s[q] = d[q * n + i];
            for (size_t j = i; j < n; ++j) {
                double total = row[j];
#pragma GCC unroll 8
                for (size_t q = 0; q < CovarianceSum::kGroup; ++q)
                    total = total + s[q] * d[q * n + j];
                row[j] = total;
            }
            continue;
        }
        for (size_t q = 0; q < count; ++q) {
            const double di = d[q * n + i];
            for (size_t j = i; j < n; ++j) row[j] += di * d[q * n + j];
        }
    }
}

}  // namespace

CovarianceSum::CovarianceSum(std::vector<double> mean)
    : n_(mean.size()), mean_(std::move(mean)), deviations_(kHeld * n_), sum_(n_ * n_, 0.0) {}

void CovarianceSum::addHeldDeviations() {
    // The work is the triangle's n(n+1)/2 elements times the held vectors; each part sweeps every
    // held group over its own rows.
    const size_t parts = partsForWork(double(n_) * double(n_ + 1) / 2.0 * double(held_));
    runParts(parts, [&](size_t part) {
        auto [rowBegin, rowEnd] = rangeOfPart(part, parts, n_, RangeCost::UpperTriangle);
        for (size_t first = 0; first < held_; first += kGroup)
            addUpperTriangle(sum_.data(), deviations_.data() + first * n_,
                             std::min(kGroup, held_ - first), n_, rowBegin, rowEnd);
    });
    held_ = 0;
}

Expected<std::vector<double>> CovarianceSum::finish(size_t vectors, const std::string& source) {
    addHeldDeviations();
    const double count = double(vectors);
    for (size_t i = 0; i < n_; ++i) {
        for (size_t j = i; j < n_; ++j) {
            const double value = sum_[i * n_ + j] / count;
            // With vectors == 0 and nothing added, every value is 0/0, which is NaN, so that case
            // also fails here.
            if (!std::isfinite(value)) {
                return Error{"The values of " + source +
                             " are too large: their covariance overflows."};
            }
            sum_[i * n_ + j] = sum_[j * n_ + i] = value;
        }
    }
    return std::move(sum_);
}

}  // namespace tarnova::klt
