// The covariance of a stream of vectors about a known mean, accumulated in
// double precision: Cov[i][j] = sum over vectors of (x_i - m_i)(x_j - m_j) / P.
// Only the upper triangle is summed and then mirrored, so the result is exactly
// symmetric, as the eigen solver requires.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova::klt {

class CovarianceSum {
  public:
    explicit CovarianceSum(std::vector<double> mean);

    template <class T>
    void add(std::span<const T> x) {
        for (size_t i = 0; i < n_; ++i) deviation_[i] = double(x[i]) - mean_[i];
        addDeviation();
    }

    // Divides by the number of vectors; fails, naming `source`, when a value
    // overflowed.
    Expected<std::vector<double>> finish(size_t vectors, const std::string& source);

  private:
    void addDeviation();

    size_t n_;
    std::vector<double> mean_, deviation_, sum_;
};

}  // namespace tarnova::klt
