/*
 * Checks the sizes of a network and counts the terms of its degree-d expansion on N inputs, which
 * is the length of the term vector and of each weight row.
 */
#include "funclink/terms.h"

#include <cstdint>

namespace tarnova::funclink {

// The checks run in a fixed order, inputs, then outputs, then degree, and only the first rule
// broken is reported.
Status checkNetworkSizes(int inputs, int outputs, int degree, const std::string& source) {
    if (inputs < 1) {
        return Error{source + " gives " + std::to_string(inputs) +
                     " as the number of inputs; it must be at least 1."};
    }
    if (outputs < 1) {
        return Error{source + " gives " + std::to_string(outputs) +
                     " as the number of outputs; it must be at least 1."};
    }
    if (degree < kMinDegree || degree > kMaxDegree) {
        return Error{source + " gives " + std::to_string(degree) +
                     " as the degree of the network; it must be 1, 2 or 3."};
    }
    return success();
}

Expected<size_t> termCount(int inputs, int degree) {
    uint64_t product = 1;
    // A product of d consecutive integers is divisible by d!, so each division in turn is exact:
    // N=4, d=2 gives 6*5=30, then 30/1=30 and 30/2=15.
    for (int64_t factor = int64_t(inputs) + degree; factor > inputs; --factor) {
        if (__builtin_mul_overflow(product, static_cast<uint64_t>(factor), &product)) {
            return Error{"A degree-" + std::to_string(degree) + " network on " +
                         std::to_string(inputs) + " inputs has too many terms to count."};
        }
    }
    for (int divisor = 1; divisor <= degree; ++divisor) product /= static_cast<uint64_t>(divisor);
    return static_cast<size_t>(product);
}

}  // namespace tarnova::funclink
