// Predictions of a functional link network and its error on a pattern file.
//
// Output i of a term vector X is the sum over j of X_j * W[i][j], taken in term
// order with a running sum of type Real: the training, testing and processing
// tools differ only in that precision (single for training and testing, double
// for processing).
#pragma once

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "common/expected.h"
#include "common/patterns.h"
#include "funclink/network.h"
#include "funclink/terms.h"

namespace tarnova::funclink {

// The refusal of a pattern file from which no complete pattern could be read.
inline Error noCompletePattern(const PatternSource& reader, size_t inputs, size_t outputs) {
    return Error{"The pattern file " + reader.fileName() + " holds no complete pattern of " +
                 std::to_string(inputs + outputs) + " numbers (" + std::to_string(inputs) +
                 " inputs and " + std::to_string(outputs) + " outputs)."};
}

// outputs[i] = sum over j of terms[j] * W[i][j]; each product is formed in double
// precision and the running sum is rounded to Real after every addition.
template <class Real>
void predict(const Network& network, std::span<const Real> terms, std::span<Real> outputs) {
    for (int i = 0; i < network.outputs; ++i) {
        std::span<const double> weights = network.row(i);
        Real sum = 0;
        for (size_t j = 0; j < network.terms; ++j)
            sum = static_cast<Real>(sum + static_cast<double>(terms[j]) * weights[j]);
        outputs[static_cast<size_t>(i)] = sum;
    }
}

// The total mean squared error of `network` on the patterns of `reader` (N
// inputs, then M desired outputs): per output the sum of squared errors E_i in
// precision Real; the total is the sum over the outputs of E_i / P (each
// output's mean squared error), not divided by M.
// Fails on unreadable data, on a file without patterns, and on a result that is
// not a finite number.
template <class Real>
Expected<double> meanSquaredError(PatternSource& reader, const Network& network) {
    const size_t N = static_cast<size_t>(network.inputs);
    const size_t M = static_cast<size_t>(network.outputs);
    std::vector<Real> pattern(N + M), terms(network.terms), outputs(M), sums(M, Real(0));
    while (reader.next(std::span<Real>(pattern))) {
        expandTerms<Real>(std::span<const Real>(pattern).first(N), network.degree, terms);
        predict<Real>(network, terms, outputs);
        for (size_t i = 0; i < M; ++i) {
            const Real error = pattern[N + i] - outputs[i];
            sums[i] = sums[i] + error * error;
        }
    }
    if (reader.failed()) return Error{reader.error()};
    const size_t P = reader.patternsRead();
    if (P == 0) return noCompletePattern(reader, N, M);
    double total = 0.0;
    for (Real sum : sums) total += static_cast<double>(sum) / static_cast<double>(P);
    if (!std::isfinite(total)) {
        return Error{"The network's error on " + reader.fileName() +
                     " is too large to represent; its inputs lie far outside the training data."};
    }
    return total;
}

}  // namespace tarnova::funclink
