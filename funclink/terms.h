// The term vector of a functional link network: the polynomial expansion of one
// input pattern x_0 ... x_(N-1) up to degree d, always in this order:
//
//   1. the N linear terms x_0 ... x_(N-1);
//   2. for d >= 2, the quadratic terms x_j*x_k for j = 0 ... N-1, k = 0 ... j;
//   3. for d = 3, the cubic terms x_j*x_k*x_l for j = 0 ... N-1, k = 0 ... j,
//      l = 0 ... k (j outermost, l innermost);
//   4. last, the constant term 1.
//
// The weights file stores one weight per term in this order, so the order is part
// of the file format.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "common/expected.h"

namespace tarnova::funclink {

inline constexpr int kMinDegree = 1;
inline constexpr int kMaxDegree = 3;

// Checks the sizes of a network; `source` names where they came from (the job
// file, a weights file) for the message.
Status checkNetworkSizes(int inputs, int outputs, int degree, const std::string& source);

// L = (N+d)! / (N! d!): 1 multiplied by N+d, N+d-1, ... N+1, then divided in
// turn by 1, 2, ... d, all in integer arithmetic. Fails when the product does not
// fit in 64 bits. Expects inputs >= 1 and a degree from 1 to 3.
Expected<size_t> termCount(int inputs, int degree);

// Expands `inputs` into `terms` (size termCount(inputs.size(), degree)) in the
// precision of Real: a product is rounded to Real as it is formed, left to right.
template <class Real>
void expandTerms(std::span<const Real> inputs, int degree, std::span<Real> terms) {
    const size_t n = inputs.size();
    size_t t = 0;
    for (size_t j = 0; j < n; ++j) terms[t++] = inputs[j];
    if (degree >= 2) {
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k <= j; ++k) terms[t++] = inputs[j] * inputs[k];
    }
    if (degree >= 3) {
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k <= j; ++k)
                for (size_t l = 0; l <= k; ++l) terms[t++] = inputs[j] * inputs[k] * inputs[l];
    }
    terms[t] = Real(1);
}

}  // namespace tarnova::funclink
