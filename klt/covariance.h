// The covariance of a stream of vectors about a known mean, accumulated in
// double precision: Cov[i][j] = sum over vectors of (x_i - m_i)(x_j - m_j) / P.
// Only the upper triangle is summed and then mirrored, so the result is exactly
// symmetric, as the eigen solver requires. Deviations are held back until
// kGroup of them can be added to each row of the sum in one sweep; every element
// still receives its terms one vector after another, so the bits are those of
// adding each vector on its own. Up to kHeld deviations are handed to the
// threads at once, each thread adding them to its own rows of the triangle.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/expected.h"

namespace tarnova::klt {

class CovarianceSum {
  public:
    explicit CovarianceSum(std::vector<double> mean);

    static constexpr size_t kGroup = 8;
    static constexpr size_t kHeld = 8 * kGroup;

    template <class T>
    void add(std::span<const T> x) {
        double* deviation = deviations_.data() + held_ * n_;
        for (size_t i = 0; i < n_; ++i) deviation[i] = double(x[i]) - mean_[i];
        if (++held_ == kHeld) addHeldDeviations();
    }

    // Divides by the number of vectors; fails, naming `source`, when a value
    // overflowed.
    Expected<std::vector<double>> finish(size_t vectors, const std::string& source);

  private:
    void addHeldDeviations();

    size_t n_;
    std::vector<double> mean_;
    std::vector<double> deviations_;  // kHeld x n, the first held_ in use
    size_t held_ = 0;
    std::vector<double> sum_;
};

}  // namespace tarnova::klt
