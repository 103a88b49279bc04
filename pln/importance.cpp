/*
 * For each input, sums the absolute slopes of all outputs over every module, each module weighted
 * by its member count, then turns those sums into fractions of their total.
 */
#include "pln/importance.h"

#include <cmath>

namespace tarnova::pln {

InputImportance inputImportance(const PlnNetwork& network, const std::vector<size_t>& members) {
    const size_t N = size_t(network.N);
    std::vector<double> s(N, 0.0);
    for (size_t i = 0; i < N; ++i) {
        for (int k = 0; k < network.K; ++k) {
            double slopes = 0.0;
            for (int m = 0; m < network.M; ++m) {
                slopes += std::fabs(network.globalRow(m)[i] * network.sigma[i] +
                                    network.moduleRow(k, m)[i]);
            }
            s[i] += double(members[size_t(k)]) * slopes;
        }
    }
    double total = 0.0;
    for (double value : s) total += value;
    InputImportance result;
    result.importance.assign(N, 0.0);
    // With a zero total there is nothing to divide by, so every importance stays 0 and
    // anyInfluence is cleared.
    if (total == 0.0) {
        result.anyInfluence = false;
        return result;
    }
    for (size_t i = 0; i < N; ++i) result.importance[i] = s[i] / total;
    return result;
}

}  // namespace tarnova::pln
