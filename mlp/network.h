// The forward pass of an MLP read from a weights file.
//
// b = (x_0 ... x_(N-1), 1, O_0 ... O_(Nh-1)); net_k = sum over c = 0..N of
// Whid[k][c]*b_c, O_k = 1/(1 + e^(-net_k)); y_j = sum over c = 0..N+Nh of
// Wout[j][c]*b_c. Every sum runs in increasing c.
#pragma once

#include <span>
#include <vector>

#include "mlp/weights_file.h"

namespace tarnova::mlp {

class MlpEvaluator {
  public:
    explicit MlpEvaluator(const MlpWeights& weights);

    // Writes the M outputs for the N inputs `x`.
    void evaluate(std::span<const double> x, std::span<double> y);

  private:
    const MlpWeights& weights_;
    std::vector<double> b_;
};

}  // namespace tarnova::mlp
