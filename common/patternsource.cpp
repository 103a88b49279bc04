/*
 * Serves P rows of K borrowed doubles, one row per next() call. next_ counts the rows handed out
 * and serves both the end test and patternsRead(), so rewind() only resets it and cannot fail.
 */
#include "common/patternsource.h"

#include <algorithm>

namespace tarnova {

PatternArray::PatternArray(const double* values, size_t patterns, size_t valuesPerPattern,
                           Conversion conversion, std::string name)
    : values_(values),
      P_(patterns),
      K_(valuesPerPattern),
      conversion_(conversion),
      name_(std::move(name)) {}

bool PatternArray::next(std::span<double> pattern) {
    if (next_ == P_) return false;
    const double* row = values_ + next_ * K_;
    // Rounding through float makes the double overload deliver the very values the float overload
    // stores; 0.1, for example, becomes 0.100000001490116119384765625.
    if (conversion_ == Conversion::Single) {
        std::transform(row, row + K_, pattern.begin(), [](double v) { return double(float(v)); });
    } else {
        std::copy(row, row + K_, pattern.begin());
    }
    ++next_;
    return true;
}

bool PatternArray::next(std::span<float> pattern) {
    if (next_ == P_) return false;
    const double* row = values_ + next_ * K_;
    std::transform(row, row + K_, pattern.begin(), [](double v) { return float(v); });
    ++next_;
    return true;
}

Status PatternArray::rewind() {
    next_ = 0;
    return success();
}

}  // namespace tarnova
