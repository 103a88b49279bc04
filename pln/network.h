// The piecewise linear network: a global linear map of the raw inputs plus, per
// pattern, the linear map of the module whose center is nearest to the
// normalised inputs.
//
// For raw inputs x (N values) and x~ = (x, 1):
//   g_m = sum_i G[m][i] x~_i                      the global part
//   z_i = (x_i - mu_i) / sigma_i, z~ = (z, 1)     normalised inputs
//   a   = nearest module under D_k = sum_i (z_i - c[k][i])^2 w_i
//   y_m = g_m + sum_i W[a][m][i] z~_i
// The tools that evaluate a network combine the two parts in their own order
// (testing subtracts them from the target one after the other), so this header
// offers the parts rather than one prediction.
#pragma once

#include <string>
#include <vector>

namespace tarnova::pln {

struct PlnNetwork {
    std::string trainingName;     // the name of the pattern file it was trained on
    int N = 0;                    // inputs
    int M = 0;                    // outputs
    int K = 0;                    // modules
    std::vector<double> G;        // M x (N+1): global map, bias weight last
    std::vector<double> w;        // N distance weights
    std::vector<double> mu;       // N input means
    std::vector<double> sigma;    // N input deviations
    std::vector<double> W;        // K x M x (N+1): module maps, bias weight last
    std::vector<double> centers;  // K x N, in normalised-input space
    std::vector<double> radii;    // K: largest distance of a training member

    size_t row() const { return size_t(N) + 1; }
    const double* globalRow(int m) const { return G.data() + size_t(m) * row(); }
    const double* moduleRow(int k, int m) const {
        return W.data() + (size_t(k) * size_t(M) + size_t(m)) * row();
    }
};

// sum_{i<=N} weights[i] * augmented[i], summed in index order; augmented[N] is 1.
double dotAugmented(const double* weights, const double* augmented, int N);

// The weighted squared distance of z from a center.
double weightedDistance(const double* z, const double* center, const double* w, int N);

// The module whose center is nearest to z among the first `count` centers (K x N,
// row-major). Later modules win ties. The search starts from infinity so that
// every pattern has a module, however far it lies from all centers. `distance`,
// when given, receives the winner's D.
int nearestModule(const double* z, const double* centers, const double* w, int count, int N,
                  double* distance = nullptr);

// z_i = (x_i - mu_i) / sigma_i into z (N values), and z[N] = 1.
void normalise(const PlnNetwork& network, const double* x, double* z);

// The outputs y (M values) for the augmented raw inputs x (N values, then 1), as
// the processing tool forms them: the global part, then the nearest module's
// part added. z receives the normalised inputs (N+1 values). Returns the module.
int applyNetwork(const PlnNetwork& network, const double* x, double* z, double* y);

}  // namespace tarnova::pln
