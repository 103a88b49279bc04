/*
 * Computes an MLP's outputs from the weights of a weights file: evaluate() fills the basis vector
 * b_ with the inputs, the constant 1 and the hidden units' sigmoid outputs, then forms each output
 * as a weighted sum of all of b_.
 */
#include "mlp/network.h"

#include <cmath>

namespace tarnova::mlp {

// b_ is allocated once and reused by every call; weights_ is a reference, so the MlpWeights must
// outlive the evaluator.
MlpEvaluator::MlpEvaluator(const MlpWeights& weights)
    : weights_(weights), b_(size_t(weights.header.basisSize())) {}

void MlpEvaluator::evaluate(std::span<const double> x, std::span<double> y) {
    const int N = weights_.header.N;
    const int Nh = weights_.header.Nh;
    const int Nu = weights_.header.basisSize();
    for (int c = 0; c < N; ++c) b_[c] = x[c];
    b_[N] = 1.0;
    for (int k = 0; k < Nh; ++k) {
        const double* w = &weights_.hidden[size_t(k) * (N + 1)];
        double net = 0.0;
        for (int c = 0; c <= N; ++c) net += w[c] * b_[c];
        b_[N + 1 + k] = 1.0 / (1.0 + std::exp(-net));
    }
    for (int j = 0; j < weights_.header.M; ++j) {
        const double* w = &weights_.out[size_t(j) * Nu];
        double sum = 0.0;
        for (int c = 0; c < Nu; ++c) sum += w[c] * b_[c];
        y[j] = sum;
    }
}

}  // namespace tarnova::mlp
