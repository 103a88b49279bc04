#include "klt/covariance.h"

#include <cmath>

namespace tarnova::klt {

CovarianceSum::CovarianceSum(std::vector<double> mean)
    : n_(mean.size()), mean_(std::move(mean)), deviation_(n_), sum_(n_ * n_, 0.0) {}

void CovarianceSum::addDeviation() {
    for (size_t i = 0; i < n_; ++i) {
        const double di = deviation_[i];
        double* row = sum_.data() + i * n_;
        for (size_t j = i; j < n_; ++j) row[j] += di * deviation_[j];
    }
}

Expected<std::vector<double>> CovarianceSum::finish(size_t vectors, const std::string& source) {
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
