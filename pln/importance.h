// The importance of each input of a fitted PLN: how steeply the outputs follow
// it inside the modules, weighted by how many patterns each module handles.
//
// s_i = sum over modules k of n_k * sum over outputs m of |G[m][i] sigma_i + W[k][m][i]|,
// the slope of output m with respect to the normalised input z_i in module k
// (the global weight carried into normalised units plus the module's weight).
// importance_i = s_i / sum_j s_j. A module without members adds nothing.
#pragma once

#include <vector>

#include "pln/network.h"

namespace tarnova::pln {

struct InputImportance {
    std::vector<double> importance;  // N values summing to 1, or all 0
    bool anyInfluence = true;        // false when every slope is 0 (nothing to normalise by)
};

// `members` holds one count per module of `network`.
InputImportance inputImportance(const PlnNetwork& network, const std::vector<size_t>& members);

}  // namespace tarnova::pln
