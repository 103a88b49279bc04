#include "klt/covariance.h"

#include <cmath>

namespace tarnova::klt {

namespace {

// sum[i][j] += d_q[i] d_q[j] for j >= i, for the `count` deviations d_q in order.
[[gnu::target_clones("avx512f", "avx2", "default")]] void addUpperTriangle(
    double* __restrict sum, const double* __restrict d, size_t count, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        double* row = sum + i * n;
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
    : n_(mean.size()), mean_(std::move(mean)), deviations_(kGroup * n_), sum_(n_ * n_, 0.0) {}

void CovarianceSum::addHeldDeviations() {
    addUpperTriangle(sum_.data(), deviations_.data(), held_, n_);
    held_ = 0;
}

Expected<std::vector<double>> CovarianceSum::finish(size_t vectors, const std::string& source) {
    addHeldDeviations();
    const double count = double(vectors);
    for (size_t i = 0; i < n_; ++i) {
        for (size_t j = i; j < n_; ++j) {
            const double value = sum_[i * n_ + j] / count;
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
