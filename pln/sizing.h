// From the MSE of a pruned PLN per module count to the predicted MSE of an MLP
// per number of hidden units.
//
// A network of c modules counts as H[c] = trunc(2N(c-1)/(N+M+2) + 0.5) hidden
// units (c = Kmin .. K; other entries 0). The list starts with (0, E[0]), the
// global map alone, then follows the module counts from c0, the first count in
// 1 .. K-1 with H[c] != 0: an MSE never recorded (0) is interpolated from its
// neighbours as the list goes (E[c-1] already updated, E[c+1] as recorded), and
// counts with the same H merge into one entry that keeps the larger MSE.
#pragma once

#include <vector>

namespace tarnova::pln {

struct HiddenUnitEntry {
    int hidden = 0;
    double mse = 0.0;
};

struct HiddenUnitList {
    std::vector<int> H;                    // K+1 entries
    std::vector<double> E;                 // K+1 entries, interpolated where the list needed it
    std::vector<HiddenUnitEntry> entries;  // (0, E[0]) first
    bool hasFirstCount = true;             // false when no c in 1 .. K-1 has H[c] != 0
};

// `E` holds K+1 values: E[0] the global error, E[c] the MSE recorded for c
// modules or 0.
HiddenUnitList hiddenUnitList(std::vector<double> E, int N, int M, int K, int Kmin);

}  // namespace tarnova::pln
