/*
 * Turns the MSE per module count into a list of hidden-unit and MSE entries, counting c modules as
 * round(2N(c-1)/(N+M+2)) hidden units. Zeros left by unfitted counts are averaged from their
 * neighbours. Consecutive counts with the same hidden-unit number merge into one entry.
 */
#include "pln/sizing.h"

#include <cmath>

namespace tarnova::pln {

HiddenUnitList hiddenUnitList(std::vector<double> E, int N, int M, int K, int Kmin) {
    HiddenUnitList list;
    list.H.assign(size_t(K) + 1, 0);
    for (int c = Kmin; c <= K; ++c) {
        // With N=10 and M=2, c=2 gives 20/14+0.5 and truncates to 1, while c=3 gives 40/14+0.5 and
        // truncates to 3.
        list.H[size_t(c)] = int(std::trunc(double(2 * N * (c - 1)) / double(N + M + 2) + 0.5));
    }
    list.entries.push_back({0, E[0]});
    int first = 0;
    for (int c = 1; c <= K - 1 && first == 0; ++c)
        if (list.H[size_t(c)] != 0) first = c;
    if (first == 0) {
        list.hasFirstCount = false;
        list.E = std::move(E);
        return list;
    }
    list.entries.push_back({list.H[size_t(first)], E[size_t(first)]});
    for (size_t c = size_t(first) + 1; c + 1 <= size_t(K); ++c) {
        if (E[c] == 0.0) E[c] = (E[c - 1] + E[c + 1]) / 2.0;
        if (list.H[c] == list.H[c - 1]) {
            if (E[c] > E[c - 1]) list.entries.back().mse = E[c];
        } else {
            list.entries.push_back({list.H[c], E[c]});
        }
    }
    list.E = std::move(E);
    return list;
}

}  // namespace tarnova::pln
